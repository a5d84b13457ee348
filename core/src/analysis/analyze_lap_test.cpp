/*
 * Feeds short hand-written traces to analyze_lap and checks the figures it returns. The channels
 * of a trace run in parallel, one value per point, with points 50 ms apart where trace_of builds
 * it, so 0.2 s stands for four points. The last test spoils the times instead and checks that the
 * record survives storing and reading.
 */
#include "analysis/analyze_lap.h"

#include <cmath>

#include <gmock/gmock.h>

#include "analysis/testing/traces.h"

namespace corvane::analysis {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using testing::gap;
using ::testing::Optional;
using testing::trace_of;

LapAnalysis analyze(std::vector<TraceChannel> channels) {
  return analyze_lap(trace_of(std::move(channels)), 1, true, 0, std::nullopt);
}

TEST(AnalyzeLap, TellsBrakingZonesFromDabsOfThePedal) {
  // In the first case two readings of 3 are bridged, so points 1 to 5 form one zone of 0.25 s. In
  // the second, three weak points end the first zone, and the closing 5 still belongs to the
  // second. A pedal of 30 counts with a loss of 3 m/s over the zone but not with 1.5.
  const struct {
    const char* what;
    std::vector<float> brake;
    float speed_lost_per_point;
    std::vector<double> durations_s;
  } cases[] = {
      {"two light points are bridged", {0, 60, 60, 3, 3, 60, 0, 0, 0}, 1, {0.25}},
      {"three part two zones", {60, 60, 60, 60, 3, gap, 3, 60, 60, 60, 5}, 1, {0.2, 0.2}},
      {"too short", {45, 45, 45, 0}, 1, {}},
      {"light and hardly slowing", {30, 30, 30, 30}, 0.5, {}},
      {"light but slowing", {30, 30, 30, 30}, 1, {0.2}},
      {"firm without slowing", {40, 40, 40, 40}, 0, {0.2}},
      {"too light however much it slows", {19, 19, 19, 19}, 5, {}},
      {"no speed", {60, 60, 60, 60}, gap, {}},
  };
  for (const auto& test : cases) {
    std::vector<float> speed;
    for (size_t i = 0; i < test.brake.size(); ++i) {
      // With gap as the loss even the first speed is not finite, and a zone without an entry speed
      // is dropped.
      speed.push_back(50 - static_cast<float>(i) * test.speed_lost_per_point);
    }
    std::vector<double> durations_s;
    for (const auto& zone :
         analyze({{"inputs.brake", test.brake}, {"vehicle.speed", speed}}).braking) {
      durations_s.push_back(zone.duration_s);
    }
    EXPECT_EQ(durations_s, test.durations_s) << test.what;
  }
}

// Braking covers points 1 to 4, between the two lockups. The slowest point is 6, as the throttle
// of 50 at point 8 ends the search before the speed of 20 counts. The brake passes 72, 90% of its
// peak, at point 3, two points in.
TEST(AnalyzeLap, MeasuresACorner) {
  // clang-format off
  const LapAnalysis lap = analyze({
      {"lap.distance",      {0,   10, 20, 30,    40,    50, 60, 70, 80,  100}},
      {"vehicle.speed",     {50,  50, 45, 40,    35,    30, 28, 28, 20,  40}},
      {"inputs.brake",      {0,   20, 50, 75,    80,    0,  0,  0,  0,   0}},
      {"inputs.throttle",   {100, 60, 0,  0,     0,     0,  5,  20, 50,  90}},
      {"inputs.steering",   {0,   0,  0,  0.08f, -0.3f, 1,  1,  1,  0,   0}},
      {"transmission.gear", {5,   5,  4,  4,     3,     3,  2,  2,  3,   3}},
      {"alerts.lockup",     {1,   0,  0,  0,     0,     1,  0,  0,  0,   0}},
      {"flags.absActive",   {0,   0,  0,  0,     1,     0,  0,  0,  0,   0}},
  });
  // clang-format on
  EXPECT_THAT(lap.braking, ElementsAre(BrakeZone{.start_m = 10,
                                                 .start_frac = 0.1,
                                                 .end_m = 40,
                                                 .start_ms = 50,
                                                 .entry_speed = 50,
                                                 .min_speed = 28,
                                                 .min_speed_m = 60,
                                                 .peak_brake = 80,
                                                 .time_to_peak_s = 0.1,
                                                 .duration_s = 0.2,
                                                 .trail_s = 0.1,
                                                 .coast_s = 0.1,
                                                 .full_throttle_m = 100,
                                                 .gear_entry = 5,
                                                 .gear_min = 2,
                                                 .lockup = false,
                                                 .abs = true}));
  EXPECT_EQ(lap.full_throttle_pct, 20);
  EXPECT_EQ(lap.coasting_pct, 20);
}

TEST(AnalyzeLap, LooksForFullThrottleForTenSecondsOrUntilTheNextBraking) {
  const auto reaches_full_throttle = [](size_t points_later, float brake_there) {
    std::vector<float> brake(300, 0);
    std::vector<float> throttle(300, 0);
    std::fill_n(brake.begin(), 4, 100);
    // Point 3 is the last one braked. The search covers points 4 to 202, so 199 points later is
    // the last place it looks.
    throttle[3 + points_later] = 100;
    brake[3 + points_later] = brake_there;
    return analyze({{"inputs.brake", brake},
                    {"inputs.throttle", throttle},
                    {"vehicle.speed", std::vector<float>(300, 30)}})
        .braking.at(0)
        .full_throttle_m.has_value();
  };
  EXPECT_TRUE(reaches_full_throttle(199, 0));
  EXPECT_FALSE(reaches_full_throttle(200, 0));
  // Brake and full throttle meet at the same point here, and the brake wins.
  EXPECT_FALSE(reaches_full_throttle(20, 10));
}

TEST(AnalyzeLap, SumsUpTheChannelsItHasAndLeavesTheRestOpen) {
  const LapAnalysis lap = analyze({
      {"lap.distance", {0, 1, 2, 3, gap}},
      {"alerts.lockup", {0, 1, 1, 0, 1}},
      {"alerts.wheelspin", {1, gap, 1, 1, 1}},
      {"flags.tcsActive", {0, 1, 1, 0.4f, 0}},
      {"flags.inPitLane", {0, 0.999f, 0, 0, 0}},
      {"inputs.throttle", {100, 100, 100, 50, 0}},
      {"engine.rpmRatio", {0.98f, 0.9f, gap, 1, 1}},
      {"engine.oilPressure", {5, 3, -INFINITY, 4, 4}},
      {"motion.gLateral", {1, -2, 0, 0, 0}},
      {"motion.gLongitudinal", {1, 0.5, 1, 1, 1}},
      {"steering.wheelRotation", {0, -3.14159265f, 1, 0, 0}},
      {"tyres.rl.temperature", {70, gap, 90, INFINITY, 80}},
      {"tyres.rl.wear", {gap, 2, 9, 3, gap}},
  });
  EXPECT_EQ(lap.length_m, 3);
  // Lockup is set in two runs, and the gap splits wheelspin into two as well. Traction control is
  // on for two points, 0.1 s, since 0.4 does not count as set.
  EXPECT_EQ(lap.aids, (Aids{2, 2, {}, 0.1, {}}));
  EXPECT_EQ(lap.engine, (EngineSummary{{}, 50, {}, {}, 3}));
  EXPECT_EQ(lap.dynamics.max_lateral_g, 2);
  EXPECT_EQ(lap.dynamics.max_braking_g, 0);
  EXPECT_THAT(lap.dynamics.max_steering_deg, Optional(DoubleNear(180, 1e-3)));
  // The temperatures 70, 90 and 80 average 80. Wear goes from its first finite value, 2, to its
  // last, 3, whatever lies between them.
  EXPECT_THAT(lap.wheels,
              Optional(ElementsAre(Wheel{}, Wheel{}, Wheel{80, 90, {}, 2, 3, {}}, Wheel{})));
  EXPECT_FALSE(lap.coasting_pct);
  EXPECT_FALSE(lap.in_pit);
  EXPECT_EQ(lap.channels.front(), "alerts.lockup");

  const LapAnalysis pit_lap = analyze({{"flags.inPitLane", {0, 1}}});
  EXPECT_TRUE(pit_lap.in_pit);
  EXPECT_FALSE(pit_lap.wheels);
  EXPECT_TRUE(pit_lap.splits.empty());
}

TEST(AnalyzeLap, StretchesTheSplitsToTheLapTime) {
  // The trace ends at 2000 ms but the lap took 2100, so times are multiplied by 1.05. One percent
  // of the lap is 2 m, reached at 30 ms, which becomes 31.5.
  const LapTrace trace{{0, 1500, 2000}, {{"lap.distance", {0, 100, 200}}}};
  const std::vector<double> splits = analyze_lap(trace, 1, true, 2100, std::nullopt).splits;
  ASSERT_EQ(splits.size(), split_count);
  EXPECT_EQ(splits[0], 0);
  EXPECT_EQ(splits[1], 31.5);
  EXPECT_EQ(splits[50], 1575);
  EXPECT_EQ(splits[75], 1837.5);
  EXPECT_EQ(splits[100], 2100);
}

TEST(AnalyzeLap, GivesARecordThatReadsBackWhateverWasImported) {
  const LapTrace sound = testing::drive_lap(2000, {500, 1500});
  // Dividing a lap time by a trace time of zero, or 1e308 by 1e-30, gives no finite ratio, so
  // these pairs put the stretching of the splits to the test.
  for (const float time_ms : {gap, INFINITY, 0.0f, 1e-30f}) {
    LapTrace damaged = sound;
    std::ranges::fill(damaged.time, time_ms);
    for (const double lap_time_ms : {40'000.0, 1e308, double{gap}}) {
      const LapAnalysis lap =
          analyze_lap(damaged, static_cast<uint32_t>(-1), true, lap_time_ms, gap);
      EXPECT_EQ(lap.braking.size(), 2u);
      EXPECT_EQ(LapAnalysis::deserialize(lap.serialize()), lap) << time_ms << " " << lap_time_ms;
    }
  }
  const LapAnalysis lap = analyze_lap(sound, 3, true, 40'000, 2.5);
  EXPECT_EQ(LapAnalysis::deserialize(lap.serialize()), lap);
}

}  // namespace
}  // namespace corvane::analysis
