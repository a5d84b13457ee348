#include "remote/engineer_outbox.h"

#include "remote/wire/frame_codec.h"
#include "remote/wire/message.h"

namespace corvane::remote {

SendResult EngineerOutbox::offer(std::string framed) {
  {
    const std::lock_guard lock(mutex_);
    if (closed_) {
      return SendResult::closed;
    }
    if (queue_.size() >= max_queued_messages) {
      return SendResult::full;
    }
    queue_.push_back(std::move(framed));
  }
  changed_.notify_one();
  return SendResult::sent;
}

// The writer looks at frames on its ticks only, so it is not woken for one.
void EngineerOutbox::put_frame(std::shared_ptr<const engine::TelemetryFrame> frame) {
  const std::lock_guard lock(mutex_);
  frame_ = std::move(frame);
  ++frame_version_;
}

void EngineerOutbox::close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    queue_.clear();
    frame_.reset();
  }
  changed_.notify_all();
}

bool EngineerOutbox::write_to(peer::Stream& stream, Milliseconds period, Milliseconds stalled) {
  wire::FrameEncoder encoder;
  uint64_t sent_version = 0;
  Instant next_tick = SteadyClock::now();
  bool tick_first = false;
  while (true) {
    std::string framed;
    {
      std::unique_lock lock(mutex_);
      changed_.wait_until(lock, next_tick, [this] { return closed_ || !queue_.empty(); });
      if (closed_) {
        return true;
      }
      const Instant now = SteadyClock::now();
      const bool tick_due = now >= next_tick;
      if (!tick_due && queue_.empty()) {
        continue;
      }
      // When both are ready they take turns, so that neither holds up the other.
      const bool take_tick = tick_due && (queue_.empty() || tick_first);
      tick_first = !tick_first;
      if (take_tick) {
        next_tick += period;
        if (next_tick <= now) {
          next_tick = now + period;
        }
        if (!frame_ || frame_version_ == sent_version) {
          continue;
        }
        sent_version = frame_version_;
        const auto frame = frame_;
        lock.unlock();
        const wire::FrameFields fields{
            .seq = frame->seq, .t = frame->t, .cap = frame->cap, .source = frame->source};
        framed = wire::frame_message(wire::Kind::frame,
                                     wire::encode_frame(encoder, fields, frame->values));
      } else {
        framed = std::move(queue_.front());
        queue_.pop_front();
      }
    }
    if (!wire::write_message(stream, framed, SteadyClock::now() + stalled)) {
      return false;
    }
  }
}

}  // namespace corvane::remote
