/*
 * Builds utterances from one source's decoded voice. speaking() picks the source; until it has,
 * and while no listener is set, tick() returns without buffering or counting silence. Otherwise a
 * tick either extends the utterance or counts towards its end, and a finished one leaves as floats
 * on its own thread.
 */
#include "discord/voice_receiver.h"

#include <thread>

#include "base/thread.h"

namespace corvane::discord_bot {

void VoiceReceiver::speaking(std::optional<uint64_t> user, uint32_t source) {
  if (user != owner_) {
    return;
  }
  const std::lock_guard lock(source_mutex_);
  source_ = source;
}

void VoiceReceiver::tick(const VoiceTick& voices) {
  std::optional<uint32_t> source;
  {
    const std::lock_guard lock(source_mutex_);
    source = source_;
  }
  if (!source) {
    return;
  }
  std::shared_ptr<const Listener> listener = listeners_->get();
  if (!listener || !*listener) {
    return;
  }
  std::vector<float> delivered;
  {
    const std::lock_guard lock(utterance_mutex_);
    const auto voice = voices.find(*source);
    if (voice != voices.end() && voice->second.decoded && !voice->second.decoded->empty()) {
      // Samples go in whole, so the buffer can pass the cap: 127,999 plus 320 gives 128,319, which
      // the length check below discards.
      if (utterance_.samples.size() < utterance_cap) {
        const auto& samples = *voice->second.decoded;
        utterance_.samples.insert(utterance_.samples.end(), samples.begin(), samples.end());
      }
      utterance_.silent_ticks = 0;
      return;
    }
    // Silence before any voice is not counted; the 35th silent tick in a row ends the utterance.
    if (utterance_.samples.empty() || ++utterance_.silent_ticks < silent_ticks_to_end) {
      return;
    }
    std::vector<int16_t> taken;
    taken.swap(utterance_.samples);
    utterance_.silent_ticks = 0;
    if (taken.size() < shortest_utterance || taken.size() >= utterance_cap) {
      return;
    }
    delivered = to_floats(taken);
  }
  std::thread([listener = std::move(listener), samples = std::move(delivered)]() mutable {
    run_guarded("discord utterance", [&] { (*listener)(std::move(samples)); });
  }).detach();
}

std::vector<float> to_floats(const std::vector<int16_t>& samples) {
  std::vector<float> floats;
  floats.reserve(samples.size());
  for (const int16_t sample : samples) {
    floats.push_back(static_cast<float>(sample) * (1.0f / 32768.0f));
  }
  return floats;
}

}  // namespace corvane::discord_bot
