/*
 * Drives simulated laps through a session and checks what becomes of them once completed: their
 * figures, time, verdict and reason, and how long samples and traces are kept. Several cases turn
 * on the 2000 ms wait for an official time, so the clock after the line matters as much as the lap
 * before it.
 */
#include "session/lap_completion.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/testing/results.h"
#include "session/reference.h"
#include "session/testing/driver.h"

namespace corvane::session {
namespace {

using corvane::testing::must;
using testing::Driver;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

TEST(LapCompletion, SummarisesTheLap) {
  Driver driver;
  // Two separate seconds on the other surface must count as two events, however many samples each
  // holds.
  for (const double off_at_ms : {10'000, 30'000}) {
    driver.drive_to(off_at_ms);
    normalized::write_slots(driver.sample.values, slot::surface_fl, std::array{4, 4, 4, 4});
    driver.drive_to(off_at_ms + 1000);
    normalized::write_slots(driver.sample.values, slot::surface_fl, std::array{1, 1, 1, 1});
  }
  const LapSummary lap = driver.drive_lap(60'000);

  EXPECT_EQ(lap.number, 1);
  EXPECT_EQ(lap.fuel_used, 2.5);
  EXPECT_NEAR(lap.avg_speed, driver.circuit_length_m() / 60, 0.05);
  EXPECT_NEAR(lap.max_speed, lap.avg_speed, 0.05);
  EXPECT_NEAR(lap.full_throttle_pct, 60, 0.1);
  EXPECT_NEAR(lap.braking_pct, 20, 0.1);
  EXPECT_NEAR(lap.coasting_pct, 20, 0.1);
  EXPECT_EQ(lap.off_track_events, 2);
  EXPECT_TRUE(lap.has_samples && lap.has_trace);
  EXPECT_THAT(driver.reported<LapCompleted>(),
              ElementsAre(LapCompleted{driver.session.session_id, lap}));
}

TEST(LapCompletion, TheOfficialTimeStretchesTheLapUntilTheWaitIsOver) {
  Driver driver;
  driver.pace_ms = 83'000;
  driver.drive_to(83'000);
  driver.cross_line();
  driver.drive_to(1998);
  // The time comes 1 ms before the wait would end.
  driver.input().last_lap_ms = 83'456;
  driver.drive_to(1999);

  const LapRecord& lap = driver.session.laps.at(0);
  EXPECT_EQ(lap.summary.time_ms, 83'456);
  EXPECT_FALSE(lap.summary.estimated);
  EXPECT_NEAR(lap.samples.value().back().elapsed_ms, 83'456, 0.1);
  EXPECT_NEAR(lap.trace.value().time.back(), 83'456, 51);
  ASSERT_THAT(lap.analysis.value().splits, SizeIs(101));
  EXPECT_EQ(lap.analysis->splits.back(), 83'456);
  EXPECT_EQ(lap.analysis->lap_id, lap.summary.lap_id);

  // The game goes on showing the first lap's time, which says nothing about the second.
  driver.drive_to(83'000);
  driver.cross_line();
  // At 1999 ms the unchanged 83,456 has been ignored and the lap still waits; at 2000 ms it is
  // completed with its own 83,000.
  driver.drive_to(1999);
  EXPECT_THAT(driver.session.laps, SizeIs(1));
  driver.drive_to(2000);
  EXPECT_EQ(driver.session.laps.at(1).summary.time_ms, 83'000);
  EXPECT_TRUE(driver.session.laps.at(1).summary.estimated);
}

TEST(LapCompletion, AGameThatNumbersItsTimesIsBelievedOnlyForTheRightLap) {
  Driver driver;
  driver.input().official_lap_identity_required = true;
  driver.drive_to(60'000);
  driver.input().last_lap_ms = 59'000;
  // Number 7 is not the lap just driven, and the bare time does not count while the game requires
  // the number, so the lap goes on waiting.
  driver.input().official_last_lap = {7, 59'000};
  driver.cross_line();
  EXPECT_THAT(driver.session.laps, IsEmpty());

  driver.input().official_last_lap = {1, 60'012.5};
  driver.feed(20);
  EXPECT_EQ(driver.session.laps.at(0).summary.time_ms, 60'012.5);
}

TEST(LapCompletion, ALapThatStillWaitsIsCompletedBeforeTheNext) {
  Driver driver;
  driver.drive_to(60'000);
  driver.cross_line();
  // Only 1000 ms pass before the next line, so `close_lap` has to complete the first lap itself,
  // without an official time.
  driver.drive_lap(1000);

  const std::vector<LapCompleted> laps = driver.reported<LapCompleted>();
  ASSERT_THAT(laps, SizeIs(2));
  EXPECT_TRUE(laps[0].lap.estimated);
  EXPECT_EQ(laps[1].lap.time_ms, 1000);
  for (const LapCompleted& completed : laps) {
    // A trace can be taken once; the second call finds none.
    EXPECT_TRUE(take_lap_trace(driver.session, completed.lap.lap_id));
    EXPECT_FALSE(take_lap_trace(driver.session, completed.lap.lap_id));
  }
}

TEST(LapCompletion, GivesTheFirstReasonThatApplies) {
  struct Case {
    double joined_at_ms;
    bool flagged;
    float slip_deg;
    double own_ms;
    double official_ms;
    std::optional<std::string> reason;
  };
  // The third and fourth rows show that the official time decides, not the measured one. The last
  // three are also too short, but an earlier reason wins: partial lap before the game's verdict,
  // that before drift, and drift before length. A slip of -25 degrees counts as drift, 24 does
  // not.
  const Case cases[] = {
      {0, false, 24, 5000, 5000, std::nullopt},
      {0, false, 0, 4999.9, 4999.9, "too short"},
      {0, false, 0, 4900, 5100, std::nullopt},
      {0, false, 0, 5100, 4999.9, "too short"},
      {0, false, -25, 4999.9, 4999.9, "drift"},
      {0, true, 30, 4999.9, 4999.9, "invalidated by the game"},
      {2000, true, 30, 4999.9, 4999.9, "partial lap"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.official_ms);
    Driver driver;
    driver.pace_ms = c.own_ms;
    driver.input().lap_invalid = c.flagged;
    driver.input().body_slip_deg = c.slip_deg;
    driver.jump_to(c.joined_at_ms);
    // Lifting the flag before the line changes nothing: a lap once flagged stays invalid.
    driver.input().lap_invalid = false;
    driver.drive_to(c.own_ms);
    // The cast drops the fraction, but `official_time` reads the numbered time below first, so
    // 4999.9 arrives whole.
    driver.input().last_lap_ms = static_cast<int32_t>(c.official_ms);
    driver.input().official_last_lap = {1, c.official_ms};
    driver.cross_line();

    const LapSummary& lap = driver.session.laps.at(0).summary;
    EXPECT_EQ(lap.time_ms, c.official_ms);
    EXPECT_EQ(lap.invalid_reason, c.reason);
    EXPECT_EQ(lap.valid, !c.reason);
    EXPECT_EQ(lap.drift, std::abs(c.slip_deg) >= 25);
  }
}

TEST(LapCompletion, HasNoFuelFigureAfterRefuellingOrWithoutATank) {
  Driver driver;
  driver.drive_to(100);
  // Fuel added during the lap hides what was used; the next lap has its figure again.
  driver.input().fuel_level += 1;
  driver.feed(20);
  EXPECT_EQ(driver.drive_lap(60'000).fuel_used, std::nullopt);
  EXPECT_EQ(driver.drive_lap(60'000).fuel_used, 2.5);

  driver.input().fuel_capacity = 0;
  EXPECT_EQ(driver.drive_lap(60'000).fuel_used, std::nullopt);
}

TEST(LapCompletion, SamplesWithoutValuesLeaveEveryFigureFinite) {
  for (const double odd : {no_value, infinity}) {
    Driver driver;
    driver.drive_to(30'000);
    driver.input().speed = static_cast<float>(odd);
    driver.input().position.value()[0] = static_cast<float>(odd);
    driver.feed(20);
    driver.jump_to(30'020);
    driver.drive_to(60'000);
    // Without a finite lap time the sample still adds its 20 ms, hence 60,020 below.
    driver.input().current_lap_ms = odd;
    driver.feed(20);
    driver.cross_line();
    driver.drive_to(2000);

    const LapSummary& lap = driver.session.laps.at(0).summary;
    EXPECT_EQ(lap.time_ms, 60'020);
    EXPECT_NEAR(lap.avg_speed, driver.circuit_length_m() / 60, 0.1);
    // JSON has no NaN or infinity, and NaN does not equal itself, so a stray one would break this
    // comparison.
    EXPECT_EQ(must(json::read<LapSummary>(json::write(lap))), lap);
    EXPECT_TRUE(driver.session.reference && driver.session.current_track);
  }
}

TEST(LapCompletion, ALapCountedThroughAPauseHasZeroFiguresAndNoSamples) {
  Driver driver;
  driver.drive_to(10'000);
  driver.input().paused = true;
  // The second crossing completes the first lap and closes an empty second one, which the 2000 ms
  // that follow then complete.
  driver.cross_line();
  driver.cross_line();
  driver.feed(2000);

  const LapSummary& lap = driver.session.laps.at(1).summary;
  EXPECT_EQ(lap.number, 2);
  EXPECT_EQ(lap.time_ms, 0);
  EXPECT_EQ(lap.invalid_reason, "too short");
  // 0 m in 0 s has no finite speed, so the average falls back to 0.
  EXPECT_EQ(lap.avg_speed, 0);
  EXPECT_EQ(lap.full_throttle_pct + lap.braking_pct + lap.coasting_pct, 0);
  EXPECT_FALSE(lap.drift || lap.has_samples || lap.has_trace);
  EXPECT_EQ(must(json::read<LapSummary>(json::write(lap))), lap);
}

TEST(LapCompletion, OldLapsKeepTheirSamplesOnlyIfTheyMayBecomeTheReference) {
  Driver driver;
  driver.interval_ms = 100;
  driver.settings.reference_mode = ReferenceMode::previous;
  driver.drive_lap(61'000);
  driver.drive_lap(59'000);
  driver.drive_lap(62'000);
  request_reference(driver.session, ReferenceMode::previous, SelectedLap{3, 62'000}, std::nullopt);
  for (int lap = 4; lap <= 16; ++lap) {
    driver.drive_lap(60'000);
  }

  std::vector<int32_t> released;
  std::vector<int32_t> traced;
  for (const LapRecord& lap : driver.session.laps) {
    EXPECT_EQ(lap.summary.has_samples, lap.samples.has_value());
    if (!lap.samples) {
      released.push_back(lap.summary.number);
    }
    if (lap.trace) {
      traced.push_back(lap.summary.number);
    }
  }
  // Laps 5 to 16 are the newest twelve. Of the older four, lap 2 is the fastest and lap 3 was
  // selected, so only 1 and 4 lose their samples.
  EXPECT_THAT(released, ElementsAre(1, 4));
  EXPECT_THAT(traced, ElementsAre(15, 16));
}

}  // namespace
}  // namespace corvane::session
