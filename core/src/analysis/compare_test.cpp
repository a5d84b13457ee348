/*
 * Runs traces through analyze_lap and compare_laps together and checks the deltas, pairs and
 * sections. Laps from drive_lap brake at the given distances and stand for whole laps, while
 * trace_of builds tiny ones whose interpolated values can be worked out by hand. Some tests change
 * an analysis once it is made, to steer the comparison directly.
 */
#include "analysis/compare.h"

#include <cmath>

#include <gmock/gmock.h>

#include "analysis/analyze_lap.h"
#include "analysis/testing/traces.h"
#include "base/json.h"
#include "base/testing/results.h"

namespace corvane::analysis {
namespace {

using corvane::testing::must;
using testing::drive_lap;
using ::testing::ElementsAre;
using testing::gap;
using testing::trace_of;

// The official time is the trace's own last time, so nothing is stretched. The trace must not be
// empty.
LapAnalysis analyze(const LapTrace& trace) {
  return analyze_lap(trace, 1, true, trace.time.back(), std::nullopt);
}

std::optional<LapComparison> compare(const LapTrace& a, const LapTrace& b) {
  return compare_laps(a, analyze(a), b, analyze(b));
}

TEST(CompareLaps, FindsNothingBetweenALapAndItself) {
  const LapTrace lap = drive_lap(3000, {10, 1200, 2400});
  const LapComparison comparison = compare(lap, lap).value();
  ASSERT_EQ(comparison.points.size(), 501u);
  for (const ComparisonPoint& point : comparison.points) {
    EXPECT_EQ(point.delta_ms, 0);
    EXPECT_EQ(point.speed[0], point.speed[1]);
  }
  EXPECT_EQ(comparison.points.back().m, comparison.length_m[0]);

  ASSERT_EQ(comparison.zones.size(), 3u);
  double sections_ms = 0;
  for (const ZonePair& pair : comparison.zones) {
    EXPECT_EQ(pair.a, pair.b);
    EXPECT_EQ(pair.delta_ms, 0);
    sections_ms += pair.section_ms[0];
  }
  // The sections add up to the whole lap because the first zone, at 10 m, is so near the start
  // that its section begins there.
  EXPECT_NEAR(sections_ms, comparison.time_ms[0], 0.01);
}

TEST(CompareLaps, PutsTheLossInTheSectionWhereItWasMade) {
  // Lap a brakes once more, at 2000 m, and lap b has no zone there to pair it with. The loss
  // therefore falls in the second section, which runs from just before 1500 m to the line. Point
  // 300 is at 1800 m, before the extra braking.
  const LapComparison comparison =
      compare(drive_lap(3000, {500, 1500, 2000}), drive_lap(3000, {500, 1500})).value();
  const double loss_ms = comparison.time_ms[0] - comparison.time_ms[1];
  EXPECT_GT(loss_ms, 1500);
  EXPECT_NEAR(comparison.points[300].delta_ms, 0, 50);
  EXPECT_NEAR(comparison.points.back().delta_ms, loss_ms, 0.01);
  ASSERT_EQ(comparison.zones.size(), 2u);
  EXPECT_NEAR(comparison.zones[0].delta_ms, 0, 50);
  EXPECT_NEAR(comparison.zones[1].delta_ms, loss_ms, 50);
}

// What the JSON form reads back as NaN is exactly what may be NaN: the page's types rely on it.
TEST(CompareLaps, WritesTheTimesOfADamagedTraceAsNull) {
  const LapTrace lap = drive_lap(3000, {500, 1500, 2000});
  LapTrace damaged = lap;
  // Spoils the last quarter of the times, so the third section, which ends at the line, has no
  // finite time while the first one still does.
  std::fill(damaged.time.begin() + static_cast<ptrdiff_t>(damaged.time.size() * 3 / 4),
            damaged.time.end(), std::numeric_limits<float>::quiet_NaN());
  const LapComparison comparison = compare(lap, damaged).value();
  ASSERT_EQ(comparison.zones.size(), 3u);
  EXPECT_TRUE(std::isnan(comparison.zones[2].section_ms[1]));
  EXPECT_TRUE(std::isnan(comparison.points.back().delta_ms));

  const std::string text = json::write(comparison);
  EXPECT_NE(text.find(R"("deltaMs":null)"), std::string::npos);
  const LapComparison read = must(json::read<LapComparison>(text));
  EXPECT_TRUE(std::isnan(read.zones[2].delta_ms));
  EXPECT_TRUE(std::isfinite(read.zones[0].delta_ms));
  EXPECT_EQ(read.zones[0].section_ms, comparison.zones[0].section_ms);
}

TEST(CompareLaps, AlignsByFractionAndOfficialTimeAndBridgesGaps) {
  const LapTrace a = trace_of({{"lap.distance", {0, 50, 100}},
                               {"vehicle.speed", {10, 20, 40}},
                               {"inputs.brake", {gap, gap, 7}}});
  const LapTrace b = trace_of({{"lap.distance", {0, 51, 102}}, {"vehicle.speed", {30, gap, 50}}});
  // A time of 120 against a trace of 100 ms stretches lap b by 1.2: at three quarters, lap a is at
  // 75 ms and lap b at 90, so the delta is -15. The length of 0 has no effect, as the 102 m come
  // from the trace.
  LapAnalysis slower = analyze(b);
  slower.time_ms = 120;
  slower.length_m = 0;
  const LapComparison comparison = compare_laps(a, analyze(a), b, slower).value();
  EXPECT_DOUBLE_EQ(comparison.length_diff_pct, 2);
  // Lap a is halfway between 10 and 20, while lap b has a gap next to its 30 and takes that value
  // as it is.
  EXPECT_THAT(comparison.points[125].speed, ElementsAre(15, 30));
  EXPECT_THAT(comparison.points[375].speed, ElementsAre(30, 50));
  EXPECT_THAT(comparison.points[125].brake, ElementsAre(std::nullopt, std::nullopt));
  EXPECT_FLOAT_EQ(comparison.points[375].delta_ms, -15);
}

TEST(CompareLaps, PairsEachZoneWithTheNearestNotYetPassed) {
  const auto lap_with_zones = [](const LapTrace& trace, std::vector<double> fractions) {
    LapAnalysis lap = analyze(trace);
    for (const double fraction : fractions) {
      lap.braking.emplace_back().start_frac = fraction;
      lap.braking.back().start_m = fraction * lap.length_m;
    }
    return lap;
  };
  const LapTrace a = trace_of({{"lap.distance", {0, 1000}}});
  const LapTrace b = trace_of({{"lap.distance", {0, 2000}}});
  // The zone at 0.2 is 0.04 from its nearest and stays unpaired, as does 0.9, for which nothing is
  // left. 0.5 takes 0.505 and 0.501 takes 0.53. Lap b's distances are halved to fit lap a's 1000
  // m.
  const LapComparison comparison = compare_laps(a, lap_with_zones(a, {0.2, 0.5, 0.501, 0.9}), b,
                                                lap_with_zones(b, {0.24, 0.485, 0.505, 0.53}))
                                       .value();
  ASSERT_EQ(comparison.zones.size(), 2u);
  EXPECT_DOUBLE_EQ(comparison.zones[0].start_m, 500);
  EXPECT_DOUBLE_EQ(comparison.zones[0].b.start_m, 505);
  EXPECT_EQ(comparison.zones[1].zone, 2u);
  EXPECT_DOUBLE_EQ(comparison.zones[1].b.start_m, 530);
}

TEST(CompareLaps, RefusesLapsWithoutDistancesButNotUnsortedOnes) {
  const LapTrace sound = drive_lap(500, {});
  // No distance channel, no finite distance, a lap of zero length and a single point are each
  // refused on either side.
  for (const TraceChannel& only :
       {TraceChannel{"vehicle.speed", {1, 2}}, TraceChannel{"lap.distance", {gap, gap}},
        TraceChannel{"lap.distance", {0, 0}}, TraceChannel{"lap.distance", {5}}}) {
    EXPECT_FALSE(compare(sound, trace_of({only})));
    EXPECT_FALSE(compare(trace_of({only}), sound));
  }
  const LapTrace unsorted = trace_of({{"lap.distance", {900, 3, gap, 700, -5, 100}}});
  const LapComparison comparison = compare(unsorted, sound).value();
  for (const ComparisonPoint& point : comparison.points) {
    EXPECT_TRUE(std::isfinite(point.delta_ms));
  }
}

}  // namespace
}  // namespace corvane::analysis
