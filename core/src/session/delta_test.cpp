/*
 * Checks the delta both through whole laps that a `Driver` runs in a session and through direct
 * calls on a synthetic straight line, whose distances and times are easy to work out by hand.
 */
#include "session/delta.h"

#include <gmock/gmock.h>

#include "session/testing/driver.h"

namespace corvane::session {
namespace {

using testing::Driver;

// Along the x axis, a second from each sample to the next.
std::vector<LapSample> straight(int count, float gap_m) {
  std::vector<LapSample> samples(static_cast<size_t>(count));
  float index = 0;
  for (LapSample& sample : samples) {
    sample.x = index * gap_m;
    sample.elapsed_ms = index * 1000;
    sample.lap_fraction = index / static_cast<float>(count);
    ++index;
  }
  return samples;
}

TEST(Delta, ASlowerLapLosesItsTimeOnTheWay) {
  for (const bool by_fraction : {false, true}) {
    SCOPED_TRACE(by_fraction ? "by fraction" : "by position");
    Driver driver;
    driver.gives_lap_fraction = by_fraction;
    driver.drive_lap(60'000);
    EXPECT_EQ(snapshot(driver.session).reference.value().source,
              by_fraction ? ReferenceSource::game_distance : ReferenceSource::geometry);

    // At a pace of 61 s, 30.5 s is halfway, where the reference stood at 30 s: 500 ms lost. The
    // trend is 1000 ms spread over 61 s.
    driver.pace_ms = 61'000;
    driver.drive_to(30'500);
    EXPECT_NEAR(driver.frame[slot::delta_live], 500, 10);
    EXPECT_NEAR(driver.frame[slot::delta_trend], 1000.0 / 61, 1);
    EXPECT_NEAR(driver.frame[slot::timing_lap_progress], 0.5, 0.001);
    EXPECT_NEAR(driver.frame[slot::timing_sector_delta], 333, 30);
    driver.drive_to(60'900);
    EXPECT_NEAR(driver.frame[slot::timing_predicted_lap], 61'000, 10);
  }
}

TEST(Delta, WithoutAReferenceTheGamesOwnIsShown) {
  Driver driver;
  driver.input().game_delta_ms = -250;
  driver.drive_to(1000);
  EXPECT_EQ(driver.frame[slot::delta_live], -250);
}

TEST(Delta, ACarFarFromTheLineKeepsItsLastPlace) {
  const DeltaReference reference = reference_line(1, straight(100, 10), 100'000).value();
  LiveDelta delta;
  // The reference passes x = 105 at 10,500 ms, so 11,000 ms is 500 ms slower, and 30 m off the
  // line is close enough. The next car is 40 m off, beyond the 35 m limit. The last is on the
  // line, but far outside the stretch from 80 to 355 m searched around 105.
  EXPECT_EQ(delta_by_position(delta, reference, {105, 30}, 11'000, 0, 0.35).delta_ms, 500);
  EXPECT_FALSE(delta_by_position(delta, reference, {200, 40}, 20'000, 0, 0.35).progress);
  EXPECT_FALSE(delta_by_position(delta, reference, {900, 0}, 20'000, 0, 0.35).progress);
  EXPECT_EQ(delta.reference_distance_m, 105);
}

TEST(Delta, TheFirstPlacementSearchesAQuarterKilometreOrFifteenPercentOfTheLap) {
  struct Case {
    int samples;  // 10 m apart
    double x_m;
    bool placed;
  };
  // 501 samples make 5000 m, so the search ends at 750 m; 100 samples make 990 m, where the 250 m
  // minimum applies. The misses lie 50 m past the end, because up to 35 m past it a car is still
  // placed.
  const Case cases[] = {{501, 740, true}, {501, 800, false}, {100, 240, true}, {100, 300, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_m);
    const DeltaReference reference = reference_line(1, straight(c.samples, 10), 1e6).value();
    LiveDelta delta;
    EXPECT_EQ(delta_by_position(delta, reference, {c.x_m, 0}, 0, 0, 0.35).progress.has_value(),
              c.placed);
    std::optional<double> last_m;
    EXPECT_EQ(follow_line(reference.line, {c.x_m, 0}, last_m).has_value(), c.placed);
  }
}

TEST(Delta, IsSmoothedAndHasATrendOverTheLastSecond) {
  LiveDelta delta;
  EXPECT_EQ(smooth_delta(delta, 100, 0, 0, 0.35).delta_ms, 100);
  // Exactly 200 ms of history is not yet enough for a trend.
  const DeltaReading second = smooth_delta(delta, 200, 0, 200, 0.35);
  EXPECT_EQ(second.delta_ms, 135);
  EXPECT_FALSE(second.trend_ms_per_s);
  // From 100 to 135 in half a second is 70 ms per second.
  EXPECT_EQ(smooth_delta(delta, 135, 0, 500, 0.35).trend_ms_per_s, 70);
  // The moment at 0 is now older than a second and gone, leaving 135 at both ends.
  EXPECT_EQ(smooth_delta(delta, 135, 0, 1100, 0.35).trend_ms_per_s, 0);
}

TEST(Delta, AReferenceNeedsTwentyUsablePoints) {
  EXPECT_TRUE(reference_line(1, straight(20, 10), 20'000));
  EXPECT_FALSE(reference_line(1, straight(19, 10), 20'000));
  EXPECT_FALSE(reference_line(1, straight(100, 40), 100'000));

  std::vector<LapSample> samples = straight(20, 10);
  EXPECT_EQ(reference_fraction_table(samples, 20'000).value().fraction_times.back(), 20'000);
  // The repeated fraction costs one entry, from exactly 20 down to 19.
  samples[10].lap_fraction = samples[9].lap_fraction;
  EXPECT_FALSE(reference_fraction_table(samples, 20'000));
}

}  // namespace
}  // namespace corvane::session
