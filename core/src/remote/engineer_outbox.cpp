/*
 * Holds one engineer's framed messages and writes them out, mixed with the newest telemetry
 * frames, from a single loop. offer() appends under the mutex and wakes that loop through the
 * condition variable, while write_to() sleeps until a message, a tick or close() ends the wait.
 * Encoding and the network write happen with the lock released, so a slow stream does not hold up
 * offer().
 */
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

bool EngineerOutbox::cut_off() {
  // exchange() hands back the old value, so among racing callers just one reads false and gets
  // true.
  return !cut_off_.exchange(true);
}

void EngineerOutbox::close() {
  {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    // Messages still queued are dropped; one that the writer has already taken out still goes to
    // the stream.
    queue_.clear();
  }
  changed_.notify_all();
}

// Frames are looked at on the ticks only, so the engine never has to wake the writer.
bool EngineerOutbox::write_to(peer::Stream& stream, const FrameBoard& frames, uint64_t seen,
                              const Timing& timing) {
  const WaitClock& clock = *timing.clock;
  const Milliseconds period = timing.frame_period;
  wire::FrameEncoder encoder;
  Instant next_tick = clock.now();
  bool tick_first = false;
  while (true) {
    std::string framed;
    {
      std::unique_lock lock(mutex_);
      clock.wait_until(lock, changed_, next_tick, [this] { return closed_ || !queue_.empty(); });
      if (closed_) {
        return true;
      }
      const Instant now = clock.now();
      const bool tick_due = now >= next_tick;
      if (!tick_due && queue_.empty()) {
        continue;
      }
      // When both are ready they take turns, so that neither holds up the other.
      const bool take_tick = tick_due && (queue_.empty() || tick_first);
      tick_first = !tick_first;
      if (take_tick) {
        // With a tick due at 100 and a period of 16, waking at 105 sets the next to 116; waking at
        // 140 finds 116 past and sets 156.
        next_tick += period;
        if (next_tick <= now) {
          next_tick = now + period;
        }
        lock.unlock();
        const auto frame = frames.newer_than(seen);
        if (!frame) {
          continue;
        }
        const wire::FrameFields fields{
            .seq = frame->seq, .t = frame->t, .cap = frame->cap, .source = frame->source};
        framed = wire::frame_message(wire::Kind::frame,
                                     wire::encode_frame(encoder, fields, frame->values));
      } else {
        framed = std::move(queue_.front());
        queue_.pop_front();
      }
    }
    if (!wire::write_message(stream, framed, timing.deadline(timing.stalled_write))) {
      return false;
    }
  }
}

}  // namespace corvane::remote
