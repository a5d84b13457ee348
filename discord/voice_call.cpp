/*
 * Moves one call's sound both ways on a single clock thread. Packets wait per source under
 * sources_mutex_ from received() until tick() decodes at most one of each source and passes the
 * results to the receiver. run() calls next_outgoing() before tick(); speaking_ and silence_left_
 * need no lock because only that thread reaches them.
 */
#include "discord/voice_call.h"

#include <chrono>

namespace corvane::discord_bot {
namespace {

constexpr auto tick_length = std::chrono::milliseconds(20);

// Whether `a` comes before `b` in 16-bit sequence order.
bool before(uint16_t a, uint16_t b) {
  // The difference wraps, so 65535 comes before 0: 65535 - 0 reads as -1 when signed.
  return static_cast<int16_t>(static_cast<uint16_t>(a - b)) < 0;
}

}  // namespace

void VoiceCall::received(uint32_t source, uint16_t sequence, std::string packet) {
  const std::lock_guard lock(sources_mutex_);
  Source& entry = sources_[source];
  entry.arrived = true;
  if (entry.next && before(sequence, *entry.next)) {
    return;
  }
  entry.packets.emplace(sequence, std::move(packet));
  // A ninth packet pushes out the lowest-numbered one; clearing next lets playout resume at
  // whatever is then first, without waiting.
  while (entry.packets.size() > playout_packets + playout_spike_packets) {
    entry.packets.erase(entry.packets.begin());
    entry.next.reset();
  }
}

VoiceCall::Outgoing VoiceCall::next_outgoing(OpusSender& encoder) {
  Outgoing out;
  CallFrame frame{};
  if (player_.mix(frame)) {
    if (auto packet = encoder.encode(frame)) {
      out.packet = std::move(*packet);
    }
    if (!speaking_) {
      speaking_ = true;
      out.speaking = true;
    }
    silence_left_ = silence_frames_after_speech;
    return out;
  }
  // Five ticks send a silence packet each, and the fifth also clears the flag; a clip starting
  // sooner refills the count without raising the flag again.
  if (silence_left_ > 0) {
    out.packet = std::string(opus_silence);
    if (--silence_left_ == 0) {
      speaking_ = false;
      out.speaking = false;
    }
  }
  return out;
}

void VoiceCall::tick(std::chrono::steady_clock::time_point now) {
  VoiceTick voices;
  {
    const std::lock_guard lock(sources_mutex_);
    for (auto entry = sources_.begin(); entry != sources_.end();) {
      auto& [id, source] = *entry;
      if (source.arrived) {
        source.heard = now;
        source.arrived = false;
      }
      if (source.packets.empty()) {
        entry = now - source.heard >= silent_source_kept ? sources_.erase(entry) : std::next(entry);
        continue;
      }
      ++entry;
      auto first = source.packets.begin();
      // Each waiting tick gives up one number: with next at 10 and only 12 buffered, two ticks
      // pass and the third plays 12. Five buffered packets end the wait at once.
      if (source.next && first->first != *source.next && source.packets.size() < playout_packets) {
        // A gap: wait for the missing packet while the buffer has room.
        source.next = static_cast<uint16_t>(*source.next + 1);
        continue;
      }
      if (!source.decoder) {
        if (auto decoder = OpusReceiver::create()) {
          source.decoder.emplace(std::move(*decoder));
        } else {
          continue;
        }
      }
      TickVoice voice;
      if (auto samples = source.decoder->decode(first->second)) {
        voice.decoded = std::move(*samples);
      }
      source.next = static_cast<uint16_t>(first->first + 1);
      source.packets.erase(first);
      voices.emplace(id, std::move(voice));
    }
  }
  receiver_->tick(voices);
}

VoiceClock::VoiceClock(Send send) : send_(std::move(send)) {
  thread_ = Thread("corvane-discord", [this] { run(); });
}

VoiceClock::~VoiceClock() {
  stopping_ = true;
  thread_.join();
}

void VoiceClock::set_call(std::shared_ptr<VoiceCall> call) {
  const std::lock_guard lock(call_mutex_);
  call_ = std::move(call);
}

std::shared_ptr<VoiceCall> VoiceClock::call() const {
  const std::lock_guard lock(call_mutex_);
  return call_;
}

void VoiceClock::run() {
  auto encoder = OpusSender::create();
  auto next = std::chrono::steady_clock::now();
  while (!stopping_) {
    next += tick_length;
    std::this_thread::sleep_until(next);
    const auto now = std::chrono::steady_clock::now();
    // Deadlines are absolute, so a short delay is made up by back-to-back ticks; more than 200 ms
    // behind, the missed ticks are skipped.
    if (now - next > tick_length * 10) {
      next = now;
    }
    // This copy keeps the call alive through the tick even if set_call() replaces it.
    const std::shared_ptr<VoiceCall> current = call();
    if (!current) {
      continue;
    }
    if (encoder) {
      const VoiceCall::Outgoing out = current->next_outgoing(*encoder);
      if (out.packet || out.speaking) {
        send_(current->guild, out);
      }
    }
    current->tick(now);
  }
}

}  // namespace corvane::discord_bot
