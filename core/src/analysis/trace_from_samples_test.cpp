/*
 * Rebuilds traces from synthetic samples, to check the minimum count, the choice of points and
 * channels, and the handling of a clock left over from the previous lap.
 */
#include "analysis/trace_from_samples.h"

#include <cmath>

#include <gmock/gmock.h>

namespace corvane::analysis {
namespace {

using ::testing::ElementsAre;

std::vector<LapSample> samples_every_20_ms(size_t count) {
  std::vector<LapSample> samples(count);
  for (size_t i = 0; i < count; ++i) {
    samples[i].elapsed_ms = static_cast<float>(i) * 20;
    samples[i].distance_m = static_cast<float>(i);
    samples[i].throttle = 255;
    samples[i].fuel = NAN;
  }
  return samples;
}

TEST(TraceFromSamples, NeedsTwentySamplesAndKeepsTheChannelsWithValues) {
  EXPECT_FALSE(trace_from_samples(samples_every_20_ms(19)));

  const LapTrace trace = trace_from_samples(samples_every_20_ms(20)).value();
  // Samples lie 20 ms apart, so points come late and the grid catches up: after 40 the next is due
  // at 75 and taken at 80, then due at 125 and taken at 140.
  EXPECT_THAT(trace.time, ElementsAre(0, 40, 80, 140, 180, 240, 280, 340, 380));
  EXPECT_EQ(trace.channels[0], (TraceChannel{"lap.distance", {0, 2, 4, 7, 9, 12, 14, 17, 19}}));
  EXPECT_EQ(trace_channel(trace, "inputs.throttle")->front(), 100);
  EXPECT_FALSE(trace_channel(trace, "fuel.level"));
}

TEST(TraceFromSamples, FoldsSamplesWithThePreviousLapsClockIntoTheFirstPoint) {
  const std::vector<LapSample> clean = samples_every_20_ms(30);
  std::vector<LapSample> stale(2);
  // The clock falls from 95,016 to 0 here, which marks both samples as stale.
  stale[0].elapsed_ms = 95'000;
  stale[1].elapsed_ms = 95'016;
  stale.insert(stale.end(), clean.begin(), clean.end());
  EXPECT_EQ(trace_from_samples(stale)->time, trace_from_samples(clean)->time);
}

}  // namespace
}  // namespace corvane::analysis
