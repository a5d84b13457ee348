#include "discord/voice_receiver.h"

#include <chrono>
#include <condition_variable>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace corvane::discord_bot {
namespace {

constexpr uint64_t driver = 41;
constexpr uint32_t driver_source = 7;

// Collects what reaches the listener, from whichever thread delivers it.
struct Heard {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::vector<float>> utterances;

  Listener listener() {
    return [this](std::vector<float> samples) {
      const std::lock_guard lock(mutex);
      utterances.push_back(std::move(samples));
      changed.notify_all();
    };
  }
  std::vector<std::vector<float>> wait_for(size_t count) {
    std::unique_lock lock(mutex);
    changed.wait_for(lock, std::chrono::seconds(5), [&] { return utterances.size() >= count; });
    return utterances;
  }
};

VoiceTick voice(uint32_t source, size_t samples, int16_t value = 1000) {
  return {{source, TickVoice{std::vector<int16_t>(samples, value)}}};
}

// Feeds `samples` of the driver's voice in ticks of at most 320, then `silent` empty ticks.
void speak(VoiceReceiver& receiver, size_t samples, size_t silent) {
  for (size_t left = samples; left > 0;) {
    const size_t now = std::min<size_t>(left, 320);
    receiver.tick(voice(driver_source, now));
    left -= now;
  }
  for (size_t i = 0; i < silent; ++i) {
    receiver.tick({});
  }
}

TEST(VoiceReceiver, HandsOverUtterancesFromTheirShortestToJustUnderTheCap) {
  struct Case {
    size_t samples;
    size_t silent_ticks;
    bool delivered;
  };
  for (const auto [samples, silent_ticks, delivered] : {
           Case{6'399, 35, false},
           Case{6'400, 35, true},
           Case{6'400, 34, false},
           Case{127'999, 35, true},
           Case{128'000, 35, false},
       }) {
    SCOPED_TRACE(testing::Message() << samples << " samples, " << silent_ticks << " ticks");
    auto slot = std::make_shared<ListenerSlot>();
    Heard heard;
    slot->set(heard.listener());
    VoiceReceiver receiver(slot, driver);
    receiver.speaking(driver, driver_source);
    speak(receiver, samples, silent_ticks);
    // A marker utterance after it shows that everything before has been delivered or dropped.
    speak(receiver, 6'400, 35);
    const auto utterances = heard.wait_for(delivered ? 2 : 1);
    ASSERT_EQ(utterances.size(), delivered ? 2u : 1u);
    if (delivered && silent_ticks >= 35) {
      const bool first_is_case = utterances[0].size() == samples || utterances[1].size() == samples;
      EXPECT_TRUE(first_is_case);
    }
  }
}

TEST(VoiceReceiver, SpeechPastTheCapStopsGrowingAndIsDropped) {
  auto slot = std::make_shared<ListenerSlot>();
  Heard heard;
  slot->set(heard.listener());
  VoiceReceiver receiver(slot, driver);
  receiver.speaking(driver, driver_source);
  speak(receiver, 200'000, 35);
  speak(receiver, 6'400, 35);
  const auto utterances = heard.wait_for(1);
  ASSERT_EQ(utterances.size(), 1u);
  EXPECT_EQ(utterances[0].size(), 6'400u);
}

TEST(VoiceReceiver, ListensOnlyToTheDriverOnceNamedAndWhileSomeoneListens) {
  auto slot = std::make_shared<ListenerSlot>();
  Heard heard;
  VoiceReceiver receiver(slot, driver);
  // Before the driver's speaking update the voice is nobody's.
  speak(receiver, 8'000, 35);
  receiver.speaking(99, driver_source + 1);
  receiver.speaking(std::nullopt, driver_source + 2);
  receiver.speaking(driver, driver_source);
  // No listener yet: nothing is buffered.
  speak(receiver, 8'000, 0);
  slot->set(heard.listener());
  // Another speaker's voice counts as the driver's silence.
  for (int i = 0; i < 40; ++i) {
    receiver.tick(voice(driver_source + 1, 320));
  }
  speak(receiver, 6'400, 10);
  // Voice in the pause extends the same utterance; a tick without decoded samples is silence.
  speak(receiver, 320, 34);
  receiver.tick({{driver_source, TickVoice{}}});
  const auto utterances = heard.wait_for(1);
  ASSERT_EQ(utterances.size(), 1u);
  EXPECT_EQ(utterances[0].size(), 6'720u);
}

TEST(VoiceReceiver, ConvertsSamplesByDividingBy32768) {
  EXPECT_THAT(to_floats({-32768, 0, 16384, 32767}),
              testing::ElementsAre(-1.0f, 0.0f, 0.5f, 0.999969482421875f));
}

}  // namespace
}  // namespace corvane::discord_bot
