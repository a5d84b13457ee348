#include "discord/voice_call.h"

#include <condition_variable>

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "discord/testing/tone_clip.h"

namespace corvane::discord_bot {
namespace {

using namespace std::chrono_literals;
using Instant = std::chrono::steady_clock::time_point;

constexpr uint64_t driver = 41;
constexpr uint32_t driver_source = 7;

// Counts the utterances that reach the listener, from whichever thread delivers them.
struct Heard {
  std::mutex mutex;
  std::condition_variable changed;
  size_t utterances = 0;

  Listener listener() {
    return [this](std::vector<float>) {
      const std::lock_guard lock(mutex);
      ++utterances;
      changed.notify_all();
    };
  }
  // The count once it reaches `count`, or as it stands after `limit`.
  size_t wait_for(size_t count, std::chrono::milliseconds limit) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, limit, [&] { return utterances >= count; });
    return utterances;
  }
};

// The driver's 0.6 s of speech from `sequence` on, a packet a tick, and the silence that ends
// the utterance; gives the time after it.
Instant speak(VoiceCall& call, uint16_t sequence, Instant at) {
  for (const auto& packet : testing::spoken_packets()) {
    call.received(driver_source, sequence++, std::string(as_text(from_base64(packet).value())));
    call.tick(at += 20ms);
  }
  for (uint32_t i = 0; i < silent_ticks_to_end; ++i) {
    call.tick(at += 20ms);
  }
  return at;
}

TEST(VoiceCall, ASourceSilentForAMinuteStartsAfreshAtAnySequenceNumber) {
  // The speaker comes back with sequence numbers below those heard before: a source that was kept
  // would take them for late packets and drop every one.
  struct Case {
    std::chrono::milliseconds silence;
    bool heard_again;
  };
  for (const auto [silence, heard_again] : {Case{59'980ms, false}, Case{60s, true}}) {
    SCOPED_TRACE(silence.count());
    Heard heard;
    auto listeners = std::make_shared<ListenerSlot>();
    listeners->set(heard.listener());
    VoiceCall call(1, std::make_shared<VoiceReceiver>(listeners, driver));
    call.receiver().speaking(driver, driver_source);
    Instant at = speak(call, 1'000, Instant());
    ASSERT_EQ(heard.wait_for(1, 5s), 1u);
    // The last packet was heard 35 ticks before the end of the first utterance.
    at -= silent_ticks_to_end * 20ms;
    call.tick(at += silence);
    speak(call, 100, at);
    EXPECT_EQ(heard.wait_for(2, heard_again ? 5s : 300ms), heard_again ? 2u : 1u);
  }
}

}  // namespace
}  // namespace corvane::discord_bot
