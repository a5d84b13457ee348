/*
 * Tests the engineer and the assistant inside a whole engine built by the test rig. The fixture
 * writes channel values straight into the drive's frame, moves the drive's clock and publishes,
 * while phrases and settings go in as commands. What was said is read back from the event log,
 * which the helpers empty after reading, so that the next check starts afresh.
 */
#include "engine/voice.h"

#include <gmock/gmock.h>

#include "engine/testing/rig.h"

namespace corvane::engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Clips = std::vector<std::string>;

// The engine's frame changed by hand, published every 100 ms of the engine clock.
class Voice : public ::testing::Test {
 protected:
  Voice() {
    frame()[slot::flags_on_track] = 1;
    frame()[slot::vehicle_speed] = 5;
  }

  normalized::NormalizedFrame& frame() { return rig.engine.drive.frame; }

  // Starts from the current settings and changes one field, so the others, such as the engineer's
  // level, keep their values.
  void enable_engineer(bool on = true) {
    EngineSettings settings = rig.engine.config.settings;
    settings.engineer_enabled = on;
    rig.command(SetSettings{settings});
  }

  // The clock moves before each frame, so `publish(500)` sends five frames, at 100 to 500 ms from
  // now. A time between steps is rounded up: 250 ms gives three frames. The rig's own `now` stays
  // where it is.
  void publish(double for_ms) {
    for (const double end = rig.engine.drive.clock_ms + for_ms; rig.engine.drive.clock_ms < end;) {
      rig.engine.drive.clock_ms += 100;
      rig.engine.publish_frame();
    }
  }

  std::vector<std::string> events_json() {
    std::vector<std::string> written;
    for (const EngineerCallout& callout : rig.events.engineer_events()) {
      written.push_back(event_to_json(callout));
    }
    rig.events.clear();
    return written;
  }

  Clips answer(std::string_view text) {
    // Drops what was said earlier, so that an old callout can't pass for the answer. An empty
    // result means that the phrase got none.
    rig.events.clear();
    rig.command(MaxHeard{std::string(text)});
    const auto events = rig.events.engineer_events();
    rig.events.clear();
    if (events.empty()) {
      return {};
    }
    EXPECT_EQ(events.back().id, "max");
    EXPECT_EQ(events.back().tier, EngineerTier::critical);
    return events.back().clips;
  }

  testing::Rig rig;
};

TEST_F(Voice, TheEngineerCallsTheStartAndAHeldYellow) {
  enable_engineer();
  std::ranges::fill_n(frame().begin() + slot::tyres_fl_temperature, 4, 40.0);
  publish(500);
  frame()[slot::vehicle_speed] = 20;
  publish(100);
  EXPECT_THAT(events_json(),
              ElementsAre(R"({"t":"engineer","d":{"id":"saida_02","tier":"important"}})"));

  frame()[slot::session_flag] = normalized::code_value(normalized::RaceFlag::yellow);
  // The flag has to be held: 49 frames under yellow bring nothing, and the 50th, 5000 ms after the
  // last frame without it, brings the call.
  publish(4900);
  EXPECT_THAT(events_json(), IsEmpty());
  publish(100);
  EXPECT_THAT(events_json(),
              ElementsAre(R"({"t":"engineer","d":{"id":"bandeira_01","tier":"critical"}})"));
}

TEST_F(Voice, TheEngineerIsSilentWhenOffAndOnlyCriticalWhileMaxIsQuiet) {
  frame()[slot::vehicle_speed] = 20;
  publish(1000);
  EXPECT_THAT(events_json(), IsEmpty());

  EXPECT_THAT(answer("Max, quiet"), ElementsAre("f_quiet"));
  enable_engineer();
  // The car already moves at 20, yet these ten frames must not bring the start call, which is only
  // `important`. The yellow flag's clip is critical and gets through.
  publish(1000);
  frame()[slot::session_flag] = normalized::code_value(normalized::RaceFlag::yellow);
  publish(6000);
  const auto said = rig.events.engineer_events();
  // An assertion and not an expectation, so the test ends here instead of reading `said[0]` from
  // an empty list.
  ASSERT_EQ(said.size(), 1u);
  EXPECT_EQ(said[0].id, "bandeira_01");
}

TEST_F(Voice, MaxAnswersInOrder) {
  frame()[slot::timing_last_lap] = 83456;
  // Has to be asked first, while there is no earlier answer to repeat.
  EXPECT_THAT(answer("Max, repeat"), ElementsAre("f_nothing_repeat"));
  EXPECT_THAT(answer("Max"), ElementsAre("radio:open"));
  EXPECT_THAT(answer("Max blah blah"), ElementsAre("f_didnt_get"));
  // 83456 ms is 83.456 s, which fits the clips: 83 whole seconds, and 456 ms rounded to five
  // tenths.
  EXPECT_THAT(answer("MAX! Última VOLTA?"), ElementsAre("f_last_lap", "lt83", "ltd5"));
  rig.engine.drive.clock_ms += 6000;
  EXPECT_THAT(answer("blah"), IsEmpty());
}

TEST_F(Voice, TheBoxReminderFiresOnceAlsoWithTheEngineerOff) {
  EXPECT_THAT(answer("Max, me avisa box na volta vinte e cinco"),
              ElementsAre("f_remind_ok", "vl25"));
  frame()[slot::timing_lap_count] = 24;
  publish(1000);
  EXPECT_THAT(events_json(), IsEmpty());
  frame()[slot::timing_lap_count] = 25;
  // Ten frames at lap 25 bring a single event, so the reminder doesn't repeat.
  publish(1000);
  EXPECT_THAT(
      events_json(),
      ElementsAre(R"({"t":"engineer","d":{"id":"max","tier":"critical","clips":["f_box_now"]}})"));
}

TEST_F(Voice, LessAndMoreSetTheEngineersLevel) {
  answer("Max, less");
  EXPECT_EQ(rig.engine.engineer.level, EngineerLevel::essential);
  EXPECT_EQ(rig.engine.config.settings.engineer_level, EngineerLevel::essential);
  EXPECT_FALSE(rig.engine.max.level_request);
  answer("Max, talk more");
  EXPECT_EQ(rig.engine.engineer.level, EngineerLevel::normal);

  enable_engineer();
  // A mark that shows whether the memory was cleared: it survives enabling an engineer who is
  // already on, and is gone after a switch off and on.
  rig.engine.engineer.laps_counted = 4;
  enable_engineer();
  EXPECT_EQ(rig.engine.engineer.laps_counted, 4u);
  enable_engineer(false);
  enable_engineer();
  EXPECT_EQ(rig.engine.engineer.laps_counted, 0u);
}

TEST_F(Voice, ANewSessionForgetsAllButTheQuietFlag) {
  answer("Max, silence");
  answer("Max, remind me to box on lap 3");
  rig.command(ResetSession{});
  EXPECT_TRUE(rig.engine.max.quiet);
  EXPECT_FALSE(rig.engine.max.box_reminder);
}

}  // namespace
}  // namespace corvane::engine
