#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "discord/bot_status.h"

// Cuts the driver's voice in one call into utterances at pauses and hands each to the listener.
namespace corvane::discord_bot {

// Silent ticks that end an utterance: 0.7 s.
inline constexpr uint32_t silent_ticks_to_end = 35;
// Shortest utterance handed over: 0.4 s at 16 kHz.
inline constexpr size_t shortest_utterance = 6'400;
// Voice is appended only while the buffer holds fewer: 8 s at 16 kHz.
inline constexpr size_t utterance_cap = 128'000;

// One source's voice in a tick; `decoded` is empty when the packet could not be decoded.
struct TickVoice {
  std::optional<std::vector<int16_t>> decoded;
};
// A voice tick: what each source sent in the last 20 ms.
using VoiceTick = std::map<uint32_t, TickVoice>;

// The capture's state for one call. A join makes a new one, so each call starts empty; what is
// buffered when the call ends is lost. Handlers may be called from any thread; each delivered
// utterance runs the listener on a detached thread of its own.
class VoiceReceiver {
 public:
  VoiceReceiver(std::shared_ptr<ListenerSlot> listeners, uint64_t owner)
      : listeners_(std::move(listeners)), owner_(owner) {}

  // A speaking-state update: the owner's one moves the capture to its source id.
  void speaking(std::optional<uint64_t> user, uint32_t source);
  void tick(const VoiceTick& voices);

 private:
  struct Utterance {
    std::vector<int16_t> samples;
    uint32_t silent_ticks = 0;
  };

  const std::shared_ptr<ListenerSlot> listeners_;
  const uint64_t owner_;
  std::mutex source_mutex_;
  std::optional<uint32_t> source_;
  std::mutex utterance_mutex_;
  Utterance utterance_;
};

// The listener's input: sample / 32768.
std::vector<float> to_floats(const std::vector<int16_t>& samples);

}  // namespace corvane::discord_bot
