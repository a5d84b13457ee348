/*
 * Drives simulated laps through the session and checks how it follows the lap counter, the lap
 * clock, rewinds, restarts, stale or repeated timing, and changes of car, track or session key. A
 * test sets the game's values through `input()`, moves the car with the `Driver`, then reads the
 * session, the frame's channels or the collected updates. Order matters: values set through
 * `input()` reach the session with the next sample fed, and placing the car overwrites its motion,
 * pedals, fuel and lap clock.
 */
#include "session/step.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <vector>

#include <gmock/gmock.h>

#include "analysis/trace_from_samples.h"
#include "games/session_input.h"
#include "normalized/gt7_frame.h"
#include "session/testing/driver.h"
#include "track/testing/circuits.h"

namespace corvane::session {
namespace {

using ::testing::Contains;
using testing::Driver;
using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::IsNan;
using ::testing::Ne;
using ::testing::SizeIs;

TEST(Step, JoiningALapGivesAWholeLapOnlyJustPastTheLine) {
  const std::pair<std::optional<double>, bool> cases[] = {
      {800, false}, {1500, true}, {std::nullopt, true}, {no_value, true}, {-1, true}};
  for (const auto& [game_lap_ms, partial] : cases) {
    Driver driver;
    driver.input().lap_count = 2;
    driver.input().current_lap_ms = game_lap_ms;
    // Feeds the lap time set above as it stands; `drive_to` would replace it. A missing, NaN or
    // negative time cannot show that the lap has just begun, so it counts as partial.
    driver.feed(20);
    EXPECT_EQ(driver.session.lap.partial, partial) << game_lap_ms.value_or(0);
  }
}

TEST(Step, OnlyARiseByOneFromARunningLapRecordsIt) {
  struct Case {
    int32_t from;
    int32_t to;
    bool recorded;
    bool next_is_partial;
  };
  // From 0 no lap was running, so nothing is recorded. A fall to 1 is a fresh start and gives a
  // whole lap, while other jumps join a lap midway. The last case must not pass for a rise by one
  // through wraparound.
  const Case cases[] = {
      {3, 4, true, false},
      {0, 1, false, false},
      {3, 5, false, true},
      {4, 2, false, true},
      {4, 1, false, false},
      {-1, 0, false, true},
      {INT32_MAX, INT32_MIN, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + " to " + std::to_string(c.to));
    Driver driver;
    driver.input().lap_count = c.from;
    driver.drive_to(10'000);
    driver.input().lap_count = c.to;
    driver.jump_to(0);
    // No official time is told here, so the finished lap has to be recorded without one within
    // these 3 seconds.
    driver.drive_to(3000);
    EXPECT_EQ(driver.session.laps.size(), c.recorded ? 1 : 0);
    EXPECT_EQ(driver.session.lap.partial, c.next_is_partial);
  }
}

TEST(Step, ACounterJumpLosesTheLapThatWasWaiting) {
  Driver driver;
  driver.drive_to(60'000);
  driver.cross_line();
  // The lap just closed has no time yet, and a rise by two comes before it gets one.
  driver.input().lap_count += 2;
  driver.drive_to(60'000);
  EXPECT_THAT(driver.session.laps, IsEmpty());

  // The car is already at 60,000 ms, so this only tells the time and crosses the line. The lap was
  // joined by a counter jump, which makes it partial.
  EXPECT_EQ(driver.drive_lap(60'000).invalid_reason, "partial lap");
}

TEST(Step, TheOwnClockRunsWhileTheGameStillShowsTheOldLap) {
  Driver driver;
  driver.drive_to(60'000);
  // Only the counter changes: the game's lap time still reads 60,000, so the new lap has to count
  // 20 + 20 ms by itself.
  ++driver.input().lap_count;
  driver.feed(20);
  driver.feed(20);
  EXPECT_DOUBLE_EQ(driver.frame[slot::timing_current_lap_time], 40);

  // Once the game's time has restarted it takes over: 300, not 40 + 20.
  driver.jump_to(300);
  EXPECT_EQ(driver.frame[slot::timing_current_lap_time], 300);
  EXPECT_TRUE(driver.session.pending_lap);
}

TEST(Step, ARewindCutsTheLapBack) {
  Driver driver;
  driver.gives_lap_fraction = true;
  driver.drive_to(40'000);
  // A step back of 250 ms is not taken for a rewind and leaves the sector alone; the 500 ms below
  // is one. 40,000 of 60,000 ms is the second boundary, so index 2 falls back to 1.
  driver.jump_to(39'750);
  EXPECT_EQ(driver.session.lap.rewinds, 0);
  EXPECT_EQ(driver.session.sectors.current_index, 2);

  driver.drive_to(40'000);
  driver.jump_to(39'500);
  EXPECT_EQ(driver.session.lap.rewinds, 1);
  EXPECT_EQ(driver.session.sectors.current_index, 1);
  driver.jump_to(10'000);

  const LapSummary lap = driver.drive_lap(60'000);
  EXPECT_TRUE(lap.valid);
  EXPECT_EQ(lap.rewinds, 2);
  EXPECT_NEAR(lap.full_throttle_pct, 60, 0.1);
  EXPECT_NEAR(lap.avg_speed, driver.circuit_length_m() / 60, 0.1);
  // Both boundaries were crossed more than once, yet each sector keeps its plain third of the lap.
  EXPECT_THAT(lap.sector_times, Each(::testing::Optional(::testing::DoubleNear(20'000, 20))));
  const std::vector<float>& times = driver.session.laps[0].trace.value().time;
  // Looks for a neighbouring pair that does not rise. Finding none means that the trace kept no
  // points from the stretches that were rewound.
  EXPECT_EQ(std::ranges::adjacent_find(times, std::greater_equal()), times.end());
}

TEST(Step, ARewindToTheLineStartsTheLapAgain) {
  Driver driver;
  driver.drive_to(60'000);
  driver.cross_line();
  driver.input().lap_invalid = true;
  driver.drive_to(1900);
  driver.input().lap_invalid = false;
  // Going back 700 ms this close to the line begins the lap afresh, so the invalid flag seen
  // before it no longer counts and no rewind is noted.
  driver.jump_to(1200);

  const LapSummary lap = driver.drive_lap(60'000);
  // The line was crossed twice, but the first lap, whose time was never told, leaves no record.
  EXPECT_THAT(driver.session.laps, SizeIs(1));
  EXPECT_TRUE(lap.valid);
  EXPECT_EQ(lap.rewinds, 0);
}

TEST(Step, ComingBackElsewhereAfterAStopIsARestart) {
  struct Case {
    const char* name;
    bool paused;
    double away_ms;
    double jump_m;
    bool restart;
  };
  // A restart needs all three: a long enough absence, a large enough jump and no pause. Each later
  // case takes away one of them.
  const Case cases[] = {
      {"restart", false, 2500, 45, true},
      {"too brief", false, 1500, 45, false},
      {"too near", false, 2500, 20, false},
      {"paused", true, 2500, 45, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Driver driver;
    driver.drive_to(10'000);
    driver.input().on_track = false;
    driver.input().paused = c.paused;
    driver.feed(20);
    driver.input().on_track = true;
    driver.input().paused = false;
    // Moves the car without `jump_to`, so the game's lap time stays at 10,000 ms.
    driver.input().position.value()[0] += static_cast<float>(c.jump_m);
    driver.feed(c.away_ms);
    EXPECT_EQ(driver.session.lap.partial, c.restart);
    // After a restart the lap's own clock has counted just the one long interval; otherwise the
    // game's 10,000 stands.
    EXPECT_EQ(driver.frame[slot::timing_current_lap_time], c.restart ? c.away_ms : 10'000);
  }
}

TEST(Step, StaleTimingFreezesTheLap) {
  Driver driver;
  driver.drive_to(10'000);
  driver.input().timing_age_ms = 600;
  driver.drive_to(12'000);
  driver.cross_line();
  // The counter rose at the line, but with stale timing the session does not act on it.
  EXPECT_FALSE(driver.session.pending_lap);
  EXPECT_EQ(driver.session.lap.elapsed_ms, 10'000);
  EXPECT_THAT(driver.frame[slot::timing_current_lap_time], IsNan());
  // The state comes from the phase flags and the counter, not from the age of the timing.
  EXPECT_EQ(driver.session.state, SessionState::lap_running);
}

TEST(Step, ARepeatedTimingSampleStoresNothingAndKeepsTheDelta) {
  Driver driver;
  driver.drive_lap(60'000);
  // Slower than the reference, so the delta keeps growing: a fresh one at 31,000 ms would differ
  // by about 91 ms from that at 30,000, and a frozen one can be told apart.
  driver.pace_ms = 66'000;
  driver.drive_to(30'000);
  driver.input().timing_sample = 7;
  // The first sample numbered 7 still counts as new; those after it repeat the number.
  driver.feed(20);
  const double delta_ms = driver.frame[slot::delta_live];
  const size_t stored = driver.session.lap.samples.size();

  driver.drive_to(31'000);
  EXPECT_EQ(driver.frame[slot::delta_live], delta_ms);
  EXPECT_THAT(driver.session.lap.samples, SizeIs(stored));
}

TEST(Step, AnEndlessLapStopsStoringSamplesButIsStillTimed) {
  Driver driver;
  driver.pace_ms = 2'200'000;
  // Feeds 110,000 samples of 20 ms, enough to fill the store.
  driver.drive_to(2'200'000);
  EXPECT_THAT(driver.session.lap.samples, SizeIs(max_lap_samples));
  EXPECT_EQ(driver.frame[slot::timing_current_lap_time], 2'200'000);
}

TEST(Step, AReverseStaysAReverseInTheLapsSamplesAndTrace) {
  Driver driver;
  driver.drive_lap(60'000);
  // As GT7 sends it: the gear bits, and the in-gear bit, which clears during a shift.
  const auto select = [&](uint8_t gear_bits, bool in_gear) {
    protocol::Gt7Packet packet{.gears = static_cast<uint8_t>(0xF0 | gear_bits)};
    packet.set(protocol::Gt7Flag::in_gear, in_gear);
    normalized::NormalizedFrame frame = normalized::empty_frame();
    normalized::from_gt7_packet(packet, frame);
    driver.input().gear = games::session_input(packet).gear;
    driver.sample.values[slot::transmission_gear] = frame[slot::transmission_gear];
    driver.sample.values[slot::flags_in_gear] = frame[slot::flags_in_gear];
  };
  select(4, true);
  driver.drive_to(20'000);
  select(0, true);
  driver.drive_to(21'000);
  select(0, false);  // Out of reverse, not yet in first.
  driver.drive_to(22'000);
  select(1, true);
  driver.drive_lap(60'000);
  const LapRecord& lap = driver.session.laps.back();
  ASSERT_TRUE(lap.samples && lap.trace);

  // Never in neutral.
  std::vector<float> sampled;
  std::ranges::transform(*lap.samples, std::back_inserter(sampled), &analysis::LapSample::gear);
  const std::optional<analysis::LapTrace> from_samples = analysis::trace_from_samples(*lap.samples);
  // The gear is checked in the stored samples, in the trace recorded live and in the trace rebuilt
  // from the samples. Spans own nothing, so `sampled` has to outlive the loop.
  const std::span<const float> recorded[] = {
      sampled, analysis::trace_channel(*lap.trace, "transmission.gear").value(),
      analysis::trace_channel(from_samples.value(), "transmission.gear").value()};
  for (const std::span<const float> gears : recorded) {
    EXPECT_THAT(gears, Contains(-1));
    EXPECT_THAT(gears, Each(Ne(0)));
  }
}

TEST(Step, AnotherCarStartsANewSessionThatFindsItsTrackAgain) {
  Driver driver;
  const std::string first_id = driver.session.session_id;
  driver.drive_lap(60'000);
  // Code 0 means that no car is known. It is ignored, so the session restarts only at 77.
  driver.input().car_code = 0;
  driver.feed(20);
  driver.input().car_code = 77;
  driver.feed(20);

  const std::vector<SessionStarted> starts = driver.reported<SessionStarted>();
  ASSERT_THAT(starts, SizeIs(2));
  EXPECT_EQ(starts[0].session_id, first_id);
  EXPECT_NE(starts[1].session_id, first_id);
  EXPECT_EQ(starts[1].car_code, 77);
  EXPECT_FALSE(driver.session.current_track);
  EXPECT_FALSE(driver.session.reference);
  EXPECT_THAT(driver.frame[slot::timing_session_best], IsNan());

  // A quarter of a lap is enough to find the track learned on the first lap. The mark (?) shows
  // that the match is only probable.
  driver.drive_to(15'000);
  EXPECT_EQ(track_display_name(driver.session), "Unknown Track (?)");
}

TEST(Step, ANewSessionOnAnotherTrackMeasuresNothingOnTheOldOne) {
  using track::testing::lopsided_loop;
  using track::testing::oval;
  // Both circuits start at the same place and run the same way at first, as two layouts of one
  // venue do: the old line would take the new one's first stretch for its own.
  const std::pair<const char*, bool> cases[] = {{"in the library", true}, {"never driven", false}};
  for (const auto& [where, known] : cases) {
    SCOPED_TRACE(where);
    track::TrackLibrary library;
    if (known) {
      library.tracks.push_back(track::testing::record_of("loop", lopsided_loop()));
    }
    Driver driver(std::move(library), oval());
    driver.drive_lap(60'000);
    ASSERT_TRUE(driver.session.current_track);

    // The connection drops; another car comes on another circuit, just past its line.
    driver.input().car_code = 77;
    // Takes effect when the car is next placed, in `drive_to` below.
    driver.move_to_circuit(lopsided_loop());
    driver.pace_ms = 30'000;
    // A twelfth of the lap, too little to tell which circuit this is.
    driver.drive_to(2'500);
    EXPECT_FALSE(driver.session.current_track);
    EXPECT_TRUE(snapshot(driver.session).track.learning);
    EXPECT_THAT(driver.frame[slot::timing_lap_progress], IsNan());

    // Found by driving, a third of the way round, the track places the car wherever it is on it.
    driver.drive_to(20'000);
    if (known) {
      EXPECT_EQ(track_display_name(driver.session), "Unknown Track (?)");
      EXPECT_NEAR(driver.frame[slot::timing_lap_progress], 2.0 / 3, 0.02);
    } else {
      EXPECT_FALSE(driver.session.current_track);
    }

    driver.drive_lap(30'000);
    EXPECT_EQ(driver.reported<TrackIdentified>().size(), known ? 2U : 0U);
    // The oval is learned in both cases, the loop only when the library lacks it.
    EXPECT_EQ(driver.reported<TrackLearned>().size(), known ? 1U : 2U);
    // Measured again on the settled line, from the start of the lap.
    const testing::ProgressFit fit = testing::progress_fit(driver.session.laps.back());
    // Covers the first stretch too, where the live channel had no progress to show.
    EXPECT_LT(fit.worst_error, 0.02);
    EXPECT_GT(fit.coverage, 0.99);
  }
}

TEST(Step, AChangeOfSessionKeyAlsoForgetsTheTrack) {
  Driver driver;
  driver.drive_lap(60'000);
  driver.updates.clear();
  // The first key names the session already under way: it resets the session once but keeps the
  // track.
  driver.input().session_key = "practice";
  driver.drive_to(100);
  EXPECT_THAT(driver.updates, SizeIs(1));
  EXPECT_TRUE(driver.session.current_track);

  driver.input().session_key = "race";
  // Key and car change in the same sample. `follow_car` sees that the session has started over and
  // does not reset it again, so only one update is added.
  driver.input().car_code = 77;
  driver.drive_to(200);
  EXPECT_THAT(driver.updates, SizeIs(2));
  EXPECT_EQ(track_display_name(driver.session), "Unknown Track");
  EXPECT_TRUE(snapshot(driver.session).track.learning);
}

TEST(Step, TheRevisionMovesWithTheSnapshotAndOnlyThen) {
  Driver driver;
  driver.drive_lap(60'000);
  const uint64_t at_the_line = driver.session.revision;
  driver.drive_to(19'000);
  EXPECT_EQ(driver.session.revision, at_the_line);

  // Passes the first boundary at 20,000 ms, the only visible change on this stretch.
  driver.drive_to(21'000);
  EXPECT_EQ(snapshot(driver.session).sectors.current_index, 1);
  EXPECT_EQ(driver.session.revision, at_the_line + 1);

  // The change of phase raises the revision by itself.
  driver.input().paused = true;
  driver.feed(20);
  EXPECT_EQ(driver.session.revision, at_the_line + 2);
}

}  // namespace
}  // namespace corvane::session
