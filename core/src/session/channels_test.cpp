/*
 * Drives simulated laps and compares the frame's channels with figures worked out by hand. The
 * tests change inputs, settings or sample values on the driver, feed it a tick or a lap, and then
 * read `driver.frame`. Laps build up within a test, so each expected figure depends on all the
 * laps driven before it.
 */
#include "session/channels.h"

#include <gmock/gmock.h>

#include "session/testing/driver.h"

namespace corvane::session {
namespace {

using testing::Driver;
using ::testing::IsNan;

// The flag is up for a single tick at the start and down for the rest of the lap, so the lap has
// to stay invalid once it was flagged.
void drive_invalid_lap(Driver& driver, double time_ms) {
  driver.input().lap_invalid = true;
  driver.feed(0);
  driver.input().lap_invalid = false;
  driver.drive_lap(time_ms);
}

TEST(Channels, HaveNoValueBeforeTheFirstLap) {
  Driver driver;
  driver.input().total_laps = 10;
  driver.drive_to(1000);
  for (const size_t channel :
       {slot::timing_session_best, slot::timing_last_vs_best, slot::timing_rolling_avg_lap,
        slot::timing_theoretical_best, slot::delta_live, slot::fuel_avg_all,
        slot::fuel_laps_remaining, slot::fuel_deficit_liters, slot::fuel_deficit_laps}) {
    EXPECT_THAT(driver.frame[channel], IsNan()) << channel;
  }
  // A count of laps is 0 here, not missing.
  EXPECT_EQ(driver.frame[slot::timing_laps_completed], 0);
  EXPECT_EQ(driver.frame[slot::session_state], 4);
}

TEST(Channels, PaceCountsValidLapsOnly) {
  Driver driver;
  driver.settings.exclude_invalid_laps = false;
  driver.gives_lap_fraction = true;
  driver.drive_lap(90'000);
  // A single lap has no spread to measure.
  EXPECT_THAT(driver.frame[slot::timing_lap_consistency], IsNan());
  driver.drive_lap(92'000);
  drive_invalid_lap(driver, 95'000);

  // Even with invalid laps let in by the setting, the average is that of 90'000 and 92'000. The
  // last lap compared with the best is the invalid one: 95'000 - 90'000 = 5000.
  EXPECT_EQ(driver.frame[slot::timing_rolling_avg_lap], 91'000);
  EXPECT_EQ(driver.frame[slot::timing_lap_consistency], 1000);
  EXPECT_EQ(driver.frame[slot::timing_session_best], 90'000);
  EXPECT_EQ(driver.frame[slot::timing_last_vs_best], 5000);
  EXPECT_NEAR(driver.frame[slot::timing_theoretical_best], 90'000, 40);
}

TEST(Channels, FuelAveragesFollowTheSettingsAtOnce) {
  Driver driver;
  for (const double used : {1.0, 2.0, 0.0005, 3.0, 4.0}) {
    driver.fuel_per_lap = used;
    driver.drive_lap(20'000);
  }
  driver.fuel_per_lap = 8;
  drive_invalid_lap(driver, 20'000);
  // The lap that used 0.0005 does not count, nor does the invalid one: (1 + 2 + 3 + 4) / 4 = 2.5,
  // and the last three give (2 + 3 + 4) / 3 = 3. The trend does take the invalid lap, 8 - 3 = 5.
  EXPECT_NEAR(driver.frame[slot::fuel_avg_all], 2.5, 1e-4);
  EXPECT_NEAR(driver.frame[slot::fuel_avg_rolling], 3, 1e-4);
  EXPECT_NEAR(driver.frame[slot::fuel_trend], 5, 1e-4);

  // No lap is added from here on, so only the new settings can move the average: first to (3 + 4 +
  // 8) / 3 = 5, then, with a window of 0, to the last lap alone.
  driver.settings.exclude_invalid_laps = false;
  driver.feed(20);
  EXPECT_NEAR(driver.frame[slot::fuel_avg_rolling], 5, 1e-4);
  driver.settings.fuel_window = 0;
  driver.feed(20);
  EXPECT_NEAR(driver.frame[slot::fuel_avg_rolling], 8, 1e-4);
}

TEST(Channels, FuelStrategyInARaceOverLaps) {
  Driver driver;
  driver.gives_lap_fraction = true;
  driver.input().total_laps = 10;
  for (int lap = 1; lap <= 3; ++lap) {
    driver.drive_lap(60'000);
  }
  driver.drive_to(15'000);
  // Three laps are done and a quarter of the fourth: 10 - 4 + 1 - 0.25. The fuel used is a quarter
  // of 2.5.
  EXPECT_EQ(driver.frame[slot::session_race_laps_remaining], 6.75);
  EXPECT_EQ(driver.frame[slot::fuel_used_this_lap], 0.625);

  driver.drive_lap(60'000);
  driver.drive_lap(60'000);
  driver.input().fuel_level = 10;
  driver.feed(20);
  const std::pair<size_t, double> expected[] = {
      {slot::session_race_laps_remaining, 5}, {slot::fuel_laps_remaining, 4},
      {slot::fuel_time_remaining, 240'000},   {slot::fuel_required_to_finish, 12.5},
      {slot::fuel_projected_at_finish, -2.5}, {slot::fuel_surplus_laps, -1},
      {slot::fuel_deficit_liters, 2.5},       {slot::fuel_deficit_laps, 1},
      {slot::fuel_target_per_lap, 2},
  };
  for (const auto& [channel, value] : expected) {
    EXPECT_EQ(driver.frame[channel], value) << channel;
  }

  driver.input().on_track = false;
  // Plants a number in a channel that has no value off the track, to show that it is overwritten
  // with NaN.
  driver.sample.values[slot::fuel_surplus_laps] = 0.4;
  driver.feed(20);
  EXPECT_THAT(driver.frame[slot::fuel_required_to_finish], IsNan());
  EXPECT_THAT(driver.frame[slot::fuel_surplus_laps], IsNan()) << "never a stale value";
}

TEST(Channels, ARaceOverTimeIsCountedInTypicalLaps) {
  Driver driver;
  driver.gives_lap_fraction = true;
  for (const double time_ms : {99'000, 101'000, 130'000}) {
    driver.drive_lap(time_ms);
  }
  driver.drive_to(0.4 * 130'000);
  // The sample carries no remaining time yet.
  EXPECT_THAT(driver.frame[slot::session_race_laps_remaining], IsNan());

  driver.sample.values[slot::session_time_remaining] = 640'000;
  driver.feed(20);
  EXPECT_DOUBLE_EQ(driver.frame[slot::session_race_laps_remaining], 6.6);
  // At 100'000 ms a lap, 6.65 + 0.4 passes 7, which adds a lap. The plain average of the three
  // laps, 110'000 ms, would still give 6.6, so the slow lap must not weigh in.
  driver.sample.values[slot::session_time_remaining] = 665'000;
  driver.feed(20);
  EXPECT_DOUBLE_EQ(driver.frame[slot::session_race_laps_remaining], 7.6);
}

}  // namespace
}  // namespace corvane::session
