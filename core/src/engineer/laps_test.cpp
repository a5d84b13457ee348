/*
 * Tests the lap callouts by finishing laps one after another on a bare `EngineerState`, without an
 * engine. `finish` makes a lap from the fixture's sectors, hands it over with the frame and the
 * standings, and returns the keys that were queued. Best times, counts and cooldowns carry over
 * from lap to lap, so the order of the laps in a test matters.
 */
#include <gmock/gmock.h>

#include "engineer/queue.h"
#include "engineer/rules.h"

namespace corvane::engineer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class Laps : public ::testing::Test {
 protected:
  // Until the state has started, `lap_callouts` does no more than count the lap.
  Laps() { state.started = true; }

  // The keys that the lap queued.
  std::vector<std::string_view> finish(double time_ms, bool valid = true) {
    session::LapSummary lap{.number = ++number, .time_ms = time_ms, .valid = valid};
    lap.sector_times = sectors;
    if (!valid) {
      // An invalid lap without a cause would queue nothing.
      lap.off_track_events = 1;
    }
    state.queue.erase_if([](const QueuedClip&) { return true; });
    lap_callouts(state, lap, frame, standings);
    std::vector<std::string_view> keys;
    for (const QueuedClip& clip : state.queue) {
      keys.push_back(clip_key(clip.key));
    }
    return keys;
  }

  EngineerState state;
  normalized::NormalizedFrame frame = normalized::empty_frame();
  std::vector<games::CarStanding> standings;
  std::vector<std::optional<double>> sectors;
  int32_t number = 0;
};

TEST_F(Laps, ABestLapIsCalledFromTheThirdCountedLap) {
  EXPECT_THAT(finish(92000), IsEmpty());
  EXPECT_THAT(finish(91000), IsEmpty());
  EXPECT_EQ(state.best_lap_ms, 91000);
  // Exactly 50 ms better, which is too little for a call but is stored as the best.
  EXPECT_THAT(finish(90950), IsEmpty());
  EXPECT_EQ(state.best_lap_ms, 90950);
  EXPECT_THAT(finish(90000), ElementsAre("volta_01"));
  EXPECT_THAT(finish(85000), IsEmpty());  // Its cooldown runs.
}

TEST_F(Laps, ABestThatBeatsTheFieldInARace) {
  frame[slot::race_position] = 2;
  standings = {{.position = 1, .best_lap_ms = 89000}, {.position = 2, .player = true}};
  finish(92000);
  finish(91000);
  EXPECT_THAT(finish(89500), ElementsAre("volta_01"));
  // The call just above began a cooldown, which would silence the next best lap.
  state.cooldowns = {};
  standings[0].best_lap_ms.reset();
  EXPECT_THAT(finish(88000), ElementsAre("volta_02"));
}

TEST_F(Laps, ConsistencyAndSlowLaps) {
  for (const double lap : {90000.0, 90500.0, 90100.0}) {
    EXPECT_THAT(finish(lap), IsEmpty());
  }
  // The best is 90,000 ms, so all four laps lie within the limit of 90,540.
  EXPECT_THAT(finish(90400), ElementsAre("volta_04"));
  EXPECT_THAT(finish(93000), ElementsAre("volta_03"));
  EXPECT_THAT(finish(93000, false), ElementsAre("volta_09"));
  EXPECT_EQ(state.laps_counted, 6u);
  EXPECT_EQ(state.recent_laps.size(), 4u);
}

TEST_F(Laps, SectorsQuickerAndTwiceSlow) {
  sectors = {30000, 30000, 30000, 30000};
  // The laps of 122,000 ms fall between the limits for consistent (120,720) and slow (123,600), so
  // only the sectors speak.
  finish(120000);
  finish(122000);
  sectors = {29800, 30500, 30000, 31000};
  EXPECT_THAT(finish(122000), ElementsAre("volta_08"));
  // The second sector is slow for the second time and gets its clip, which sets its count back to
  // 0. The fourth is just as slow but has no clip, so its count stays at 2.
  EXPECT_THAT(finish(122000), ElementsAre("volta_06"));
  EXPECT_EQ(state.sector_slow_count, (std::vector<uint32_t>{0, 0, 0, 2}));
}

TEST_F(Laps, ClosingGapsAreAnnouncedOnce) {
  frame[slot::race_position] = 4;
  for (const double gap : {2000.0, 1600.0}) {
    frame[slot::race_gap_ahead] = gap;
    finish(95000);
  }
  frame[slot::race_gap_ahead] = 1400;
  EXPECT_THAT(finish(97000), ElementsAre("posicao_05"));
  frame[slot::race_gap_ahead] = 1000;
  EXPECT_THAT(finish(97000), IsEmpty());

  GapTrend trend;
  // 2600 and 3000 allow a new call; the missing gap clears the history, so three more laps are
  // needed before 600 is announced.
  const std::vector<std::pair<std::optional<double>, bool>> laps{
      {2000, false},         {1600, false}, {1400, true},  {1000, false}, {2600, false},
      {1500, false},         {1100, true},  {900, false},  {3000, false}, {2000, false},
      {std::nullopt, false}, {1200, false}, {1000, false}, {600, true}};
  for (const auto& [gap, announced] : laps) {
    EXPECT_EQ(trend.push(gap.has_value(), gap.value_or(0)), announced) << gap.value_or(-1);
  }
}

TEST_F(Laps, ASixLapRaceHasItsHalfItsLastLapAndItsEnd) {
  frame[slot::timing_total_laps] = 6;
  frame[slot::race_position] = 5;
  state.grid_position = 3;
  std::vector<std::vector<std::string_view>> said;
  for (int lap = 0; lap < 6; ++lap) {
    // The fourth lap isn't checked below: four equal laps bring `volta_04` there.
    said.push_back(finish(95000));
  }
  EXPECT_THAT(said[2], ElementsAre("volta_11"));
  EXPECT_THAT(said[4], ElementsAre("volta_10"));
  EXPECT_THAT(said[5], ElementsAre("final_04"));
  EXPECT_TRUE(state.final_said);
  // Neither a direct call nor a seventh lap says the ending again.
  final_laps(state, frame);
  EXPECT_THAT(finish(95000), IsEmpty());
}

}  // namespace
}  // namespace corvane::engineer
