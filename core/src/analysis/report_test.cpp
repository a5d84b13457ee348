/*
 * Checks the coaching report on made-up laps whose every split is known, so that the expected
 * figures can be worked out by hand. Each test starts from laps at an even pace, moves their
 * braking points, and adds or takes away time from a given percent on. At that pace one percent of
 * the lap is 50 m and 1000 ms.
 */
#include "analysis/report.h"

#include <gmock/gmock.h>

#include "base/json.h"

namespace corvane::analysis {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double track_m = 5000;

// A lap of 100 s at an even pace that brakes at these places.
LapAnalysis even_lap(uint32_t number, std::vector<double> braking_m = {1000, 3000}) {
  LapAnalysis lap;
  lap.lap_id = "lap-" + std::to_string(number);
  lap.lap = number;
  lap.valid = true;
  lap.time_ms = 100'000;
  lap.length_m = track_m;
  for (size_t percent = 0; percent < split_count; ++percent) {
    lap.splits.push_back(static_cast<double>(percent) * 1000);
  }
  // The place is given both in metres and as a fraction, and the two must agree: 3000 m is 0.6.
  for (const double start_m : braking_m) {
    lap.braking.emplace_back().start_m = start_m;
    lap.braking.back().start_frac = start_m / track_m;
  }
  return lap;
}

// Shifts every split from `at_percent` on, so the whole loss falls into the section that spans
// that percent and later sections keep their times. A negative loss is a gain. The lap time moves
// along, to stay equal to the last split.
LapAnalysis losing(LapAnalysis lap, size_t at_percent, double loss_ms) {
  for (size_t percent = at_percent; percent < split_count; ++percent) {
    lap.splits[percent] += loss_ms;
  }
  lap.time_ms += loss_ms;
  return lap;
}

TEST(CoachingReport, TellsTheDriverToBrakeLaterWhereThatWasFaster) {
  const std::vector laps{even_lap(1), losing(even_lap(2, {1000, 3020}), 65, -200), even_lap(3)};
  const CoachingReport report = coaching_report(laps);
  EXPECT_EQ(json::write(report.findings),
            R"([{"gainMs":200.0,"kind":"brakeLater",)"
            R"("values":{"bestM":3020.0,"m":20.0,"typicalM":3000.0},"zone":2}])");
  ASSERT_EQ(report.zones.size(), 2u);
  // All three laps tie in the first corner's section, and the first of them wins.
  EXPECT_EQ(report.zones[0].best_lap_id, "lap-1");
  EXPECT_EQ(report.zones[1].best_lap_id, "lap-2");
  EXPECT_EQ(report.zones[1].best_start_fraction, 3020 / track_m);
  // From 59% of the lap to its end is 41,000 ms, less the 200 ms gained at 65%.
  EXPECT_NEAR(report.zones[1].best_section_ms, 40'800, 1e-6);
  EXPECT_NEAR(report.zones[1].brake_point_spread_m, 9.428, 1e-3);
}

TEST(CoachingReport, AddsUpTheBestSectionsButNotAShortcut) {
  // The third lap reaches the first corner 4000 ms early, below 85% of the median, so that time is
  // no best. It counts as a loss of 0 there, and the 4400 ms lost at 70% stay its whole loss.
  const std::vector laps{losing(even_lap(1), 30, 300), losing(even_lap(2), 70, 500),
                         losing(losing(even_lap(3), 10, -4000), 70, 4400)};
  const CoachingReport report = coaching_report(laps);
  EXPECT_NEAR(report.theoretical_best_ms.value(), 100'000, 1e-6);
  EXPECT_EQ(report.best_lap->lap, 1u);
  EXPECT_EQ(report.best_lap->loss_ms, 0);
  EXPECT_NEAR(report.laps[0].loss_ms.value(), 300, 1e-6);
  EXPECT_NEAR(report.laps[2].loss_ms.value(), 4400, 1e-6);
  EXPECT_EQ(report.average_ms, 100'400);
  EXPECT_NEAR(report.consistency_ms.value(), 81.65, 0.01);
}

TEST(CoachingReport, ComparesOnlyCleanLaps) {
  // All eight are copies with the same number and id, so the losses can only be told apart by
  // position. Each of the first six is then spoilt in one way, and just the last two remain to be
  // compared.
  std::vector laps(8, even_lap(1));
  laps[0].valid = false;
  laps[1].in_pit = true;
  laps[2].time_ms = 107'001;
  laps[3].length_m = track_m * 0.96;
  // Counted as clean, this short lap would be the best and pull down the average.
  laps[3].time_ms = 80'000;
  laps[4].splits.clear();
  laps[5].time_ms = 0;
  const CoachingReport report = coaching_report(laps);
  EXPECT_EQ(report.valid_laps, 6u);
  EXPECT_EQ(report.average_ms, 100'000);
  for (size_t i = 0; i < laps.size(); ++i) {
    EXPECT_EQ(report.laps[i].loss_ms.has_value(), i >= 6) << i;
  }
}

TEST(CoachingReport, MakesACornerWhereHalfTheLapsBraked) {
  // Only 2000 and 2050 m become corners: 500 and 4000 m were each braked for by one lap of three.
  // The 300 ms at 45% lie in the second corner's section, which runs to the end of the lap.
  std::vector laps{losing(even_lap(1, {500, 2000, 2050}), 45, 300),
                   losing(even_lap(2, {2010, 2060}), 45, 300), even_lap(3, {4000})};
  laps[0].braking[1].lockup = true;
  // On a lap of 5025 m, 2010 m is the same place as 2000 m on one of 5000 m, hence a median of
  // 2000 and not 2005.
  laps[1].length_m = track_m * 1.005;
  const CoachingReport report = coaching_report(laps);
  ASSERT_EQ(report.zones.size(), 2u);
  EXPECT_NEAR(report.zones[0].start_m, 2000, 1e-6);
  EXPECT_EQ(report.zones[0].laps, 2u);
  EXPECT_EQ(report.zones[0].lockup_laps, 1u);
  EXPECT_FALSE(report.zones[1].lockup_laps);

  // The lap that was fastest through the second corner took it flat.
  EXPECT_EQ(report.zones[1].best_lap, 3u);
  EXPECT_EQ(report.zones[1].best, ZoneFigures{});
  EXPECT_FALSE(report.zones[1].best_start_fraction);
}

TEST(CoachingReport, DescribesACornerLapByLap) {
  std::vector laps{even_lap(1, {1005.2, 3000}), even_lap(2, {990, 3000}), even_lap(3, {998.9})};
  laps[0].braking[1].entry_speed = 29.4;
  laps[1].braking[1].entry_speed = 79.3;
  const CoachingReport report = coaching_report(laps);
  ASSERT_EQ(report.zones.size(), 2u);
  // To the last digit: the spread is summed in the order of the laps, not of their braking
  // points, and the median speed is turned into km/h, not the speeds.
  EXPECT_EQ(report.zones[0].brake_point_spread_m, 6.235561099229358);
  // The median of 29.4 and 79.3 m/s is 54.35 m/s, times 3.6.
  EXPECT_EQ(report.zones[1].typical.entry_kmh, 195.66);
}

TEST(CoachingReport, StopsAtTheStatisticsWithFewerThanTwoLaps) {
  EXPECT_EQ(json::write(coaching_report({})),
            R"({"averageMs":null,"bestLap":null,"consistencyMs":null,"findings":[],"laps":[],)"
            R"("lapsAnalysed":0,"missing":[],"notEnoughLaps":true,"notes":[],)"
            R"("theoreticalBestMs":null,"validLaps":0,"zones":[]})");

  std::vector laps{even_lap(1), even_lap(2)};
  // Fuel data alone brings no note while there are too few laps to compare.
  laps[0].fuel_used = 2;
  laps[0].channels = {"inputs.brake", "inputs.throttle", "tyres.fl.temperature"};
  // The second lap is invalid, yet its channels still count as present.
  laps[1].channels = {"inputs.steering", "alerts.lockup", "tyres.fl.wear"};
  laps[1].valid = false;
  const CoachingReport report = coaching_report(laps);
  EXPECT_TRUE(report.not_enough_laps);
  EXPECT_EQ(report.average_ms, 100'000);
  EXPECT_FALSE(report.consistency_ms);
  EXPECT_THAT(report.notes, IsEmpty());
  EXPECT_THAT(report.missing,
              ElementsAre(MissingInput::tyre_pressure, MissingInput::brake_temperature));
  EXPECT_THAT(json::write(report), HasSubstr(R"("missing":["tyrePressure","brakeTemperature"])"));
}

}  // namespace
}  // namespace corvane::analysis
