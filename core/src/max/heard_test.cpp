/*
 * Plays phrases and frames against one assistant state and checks the clips that come back.
 * MaxState lives for a whole test, so calls depend on earlier ones: what was last said, when the
 * listening window closes, which reminder is armed. Later tests also use remember_lap and
 * frame_reactions, which change the same state that on_heard reads.
 */
#include "max/heard.h"

#include <gmock/gmock.h>

#include "max/memory.h"
#include "normalized/frame.h"

namespace corvane::max {
namespace {

using Clips = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::Optional;

class Heard : public ::testing::Test {
 protected:
  std::optional<Clips> hear(std::string_view text, double at_ms = 0) {
    const auto said = on_heard(state, text, frame, at_ms, standings, comments);
    return said ? std::optional(said->clips) : std::nullopt;
  }

  MaxState state;
  normalized::NormalizedFrame frame = normalized::empty_frame();
  std::vector<games::CarStanding> standings;
  bool comments = false;
};

TEST_F(Heard, AnswersInTheOrderTheDriverAsks) {
  frame[slot::timing_last_lap] = 83456;
  EXPECT_THAT(hear("Max, repeat"), Optional(Clips{"f_nothing_repeat"}));
  EXPECT_THAT(hear("Max"), Optional(Clips{"radio:open"}));
  EXPECT_THAT(hear("Max blah blah"), Optional(Clips{"f_didnt_get"}));
  EXPECT_THAT(hear("MAX! Última VOLTA?"), Optional(Clips{"f_last_lap", "lt83", "ltd5"}));
  EXPECT_THAT(hear("max ultima volta"), Optional(Clips{"f_last_lap", "lt83", "ltd5"}));
  // Repeat speaks the stored answer: the old 83456 comes back although the frame now holds 90000.
  frame[slot::timing_last_lap] = 90000;
  EXPECT_THAT(hear("Max, say again"), Optional(Clips{"f_last_lap", "lt83", "ltd5"}));
}

TEST_F(Heard, ListensWithoutItsNameForSixSecondsAfterAnAnswer) {
  frame[slot::fuel_level] = 42.4;
  // Opens the window until 7000; the answer at 4000 moves its end to 10000, and the ignored
  // phrases at 5000 and 6000 do not move it.
  EXPECT_THAT(hear("Max", 1000), Optional(Clips{"radio:open"}));
  EXPECT_THAT(hear("fuel", 4000), Optional(Clips{"li42"}));
  EXPECT_EQ(hear("blah blah", 5000), std::nullopt);
  EXPECT_EQ(hear("one two three four five six seven eight nine ten fuel", 6000), std::nullopt);
  // The name is third here, too late to count, so this is answered only because the window is
  // open. The window now closes at 15000, and at exactly 15000 the same words fail.
  EXPECT_THAT(hear("so hey max fuel", 9000), Optional(Clips{"li42"}));
  EXPECT_EQ(hear("fuel", 15000), std::nullopt);
  EXPECT_EQ(hear("so hey max fuel", 15000), std::nullopt);
  EXPECT_THAT(hear("Hey Max, fuel?", 15000), Optional(Clips{"li42"}));
  EXPECT_THAT(hear("Maxes, fuel", 30000), Optional(Clips{"li42"}));
  EXPECT_EQ(hear("Maxs fuel", 40000), std::nullopt);
  EXPECT_EQ(hear("ma fuel", 50000), std::nullopt);
}

TEST_F(Heard, ArmsTheBoxReminderThatTheFrameFiresOnce) {
  EXPECT_THAT(hear("Max, me avisa box na volta vinte e cinco"),
              Optional(Clips{"f_remind_ok", "vl25"}));
  EXPECT_EQ(state.box_reminder, 25u);
  // No question is made out here, so the order does not reach the state and lap 25 stays armed for
  // the frames below.
  EXPECT_THAT(hear("Max remind me to pit"), Optional(Clips{"f_didnt_get"}));

  frame[slot::timing_lap_count] = 24;
  EXPECT_EQ(frame_reactions(state, frame), std::nullopt);
  frame[slot::timing_lap_count] = 25;
  EXPECT_THAT(frame_reactions(state, frame), Optional(single_clip("f_box_now")));
  EXPECT_EQ(frame_reactions(state, frame), std::nullopt);
  EXPECT_THAT(hear("Max, repeat"), Optional(Clips{"f_box_now"}));

  EXPECT_THAT(hear("Max, call me to the box on lap 71"), Optional(Clips{"f_remind_what"}));
  EXPECT_EQ(state.box_reminder, 71u);
}

TEST_F(Heard, OrdersChangeTheQuietFlagAndTheLevel) {
  hear("Max, quiet");
  EXPECT_TRUE(state.quiet);
  hear("Max, fala menos");
  EXPECT_EQ(state.level_request, engineer::EngineerLevel::essential);
  hear("Max, more updates");
  EXPECT_FALSE(state.quiet);
  EXPECT_EQ(state.level_request, engineer::EngineerLevel::normal);
  state.level_request.reset();
  // A reset keeps quiet as it was, off here and on below, but closes the listening window that the
  // last order left open until 6000.
  reset(state);
  EXPECT_FALSE(state.quiet);
  hear("Max, silêncio");
  reset(state);
  EXPECT_TRUE(state.quiet);
  EXPECT_EQ(state.awake_until, 0);
}

TEST_F(Heard, CommentsComeLastAndOnlyWhenAskedFor) {
  frame[slot::delta_live] = -50;
  EXPECT_THAT(hear("Max, delta"), Optional(Clips{"f_gaining", "gp1"}));
  comments = true;
  EXPECT_THAT(hear("Max, delta"), Optional(Clips{"f_gaining", "gp1", "c_good"}));
  frame[slot::delta_live] = -49.9;
  EXPECT_THAT(hear("Max, delta"), Optional(Clips{"f_level"}));
}

TEST_F(Heard, PaceAndWorstSectorComeFromTheValidLaps) {
  using Sectors = std::vector<std::optional<double>>;
  const Sectors sectors{30000, 30000, 30000};
  for (int i = 0; i < 3; ++i) {
    remember_lap(state, sectors, 91000, true);
  }
  remember_lap(state, Sectors{30100, 30500, std::nullopt}, 89000, false);
  for (int i = 0; i < 3; ++i) {
    remember_lap(state, sectors, 90000, true);
  }
  EXPECT_THAT(hear("Max, pace"), Optional(Clips{"f_pace", "lt90", "ltd0", "f_pace_up"}));
  // An invalid lap is left out of the pace but still counts as the last lap for sector losses:
  // 30400 against the best 30000 gives four tenths. It also ages the tyres, 3 + 1 + 3 + 1 laps
  // making ta8.
  remember_lap(state, Sectors{30020, 30400, 30100}, 91200, false);
  EXPECT_THAT(hear("Max, where am I losing"), Optional(Clips{"f_lose_s2", "gp4"}));
  EXPECT_THAT(hear("Max, how old are the tyres"), Optional(Clips{"ta8"}));
  for (int i = 0; i < 60; ++i) {
    remember_lap(state, sectors, 90000, true);
  }
  EXPECT_EQ(state.laps.size(), remembered_laps_limit);
  EXPECT_THAT(hear("Max, tyre age"), Optional(Clips{"ta60"}));
}

TEST_F(Heard, TyreLapsStartAgainAtAPitExitOrARefuel) {
  state.tyre_laps = 5;
  frame[slot::fuel_level] = 10.0;
  frame_reactions(state, frame);
  frame[slot::fuel_level] = 10.9;
  frame_reactions(state, frame);
  EXPECT_EQ(state.tyre_laps, 5u);
  // The earlier step of 0.9 was too small to matter; this one of 1.05 counts as a refuel.
  frame[slot::fuel_level] = 11.95;
  frame_reactions(state, frame);
  EXPECT_EQ(state.tyre_laps, 0u);

  state.tyre_laps = 5;
  frame[slot::flags_in_pit_lane] = 0;
  frame_reactions(state, frame);
  EXPECT_EQ(state.tyre_laps, 5u);
  // Once the pit lane flag is known, a jump in fuel no longer restarts the count; leaving the lane
  // does.
  frame[slot::fuel_level] = 30;
  frame_reactions(state, frame);
  EXPECT_EQ(state.tyre_laps, 5u);
  frame[slot::flags_in_pit_lane] = 1;
  frame_reactions(state, frame);
  frame[slot::flags_in_pit_lane] = 0;
  frame_reactions(state, frame);
  EXPECT_EQ(state.tyre_laps, 0u);
}

TEST_F(Heard, AShortFrameSkipsTheChannelsItLacks) {
  state.box_reminder = 1;
  // With the car held to be in the pits, a missing flag read as zero would look like an exit and
  // clear the three laps.
  state.pit_state = engineer::PitLane::in;
  state.tyre_laps = 3;
  const std::vector<double> short_frame(100, 1.0);
  EXPECT_THAT(frame_reactions(state, short_frame), Optional(single_clip("f_box_now")));
  EXPECT_EQ(state.tyre_laps, 3u);
  // Thirty values end before the lap count, so the reminder cannot fire.
  state.box_reminder = 1;
  EXPECT_EQ(frame_reactions(state, std::vector<double>(30, 1.0)), std::nullopt);
}

}  // namespace
}  // namespace corvane::max
