/*
 * Builds a trace after the fact from the samples of a whole lap. It first finds where the lap's
 * own clock begins, then picks samples by the same time grid as live recording, and last reads
 * each channel from the picked samples, leaving out those without a value.
 */
#include "analysis/trace_from_samples.h"

#include <algorithm>

#include "analysis/column.h"
#include "analysis/trace_grid.h"
#include "base/numbers.h"

namespace corvane::analysis {
namespace {

constexpr size_t min_samples = 20;
constexpr size_t lap_start_samples = 600;
constexpr float clock_reset_ms = 1000;

float pedal_pct(uint8_t pedal) {
  // Maps the full byte range to percent: 255 gives 100.
  return static_cast<float>(pedal) / 255 * 100;
}

struct SampleChannel {
  std::string_view name;
  float (*read)(const LapSample&);
};

constexpr SampleChannel sample_channels[] = {
    {lap_distance_channel, [](const LapSample& s) { return s.distance_m; }},
    {"vehicle.speed", [](const LapSample& s) { return s.speed; }},
    {"inputs.throttle", [](const LapSample& s) { return pedal_pct(s.throttle); }},
    {"inputs.brake", [](const LapSample& s) { return pedal_pct(s.brake); }},
    {"transmission.gear", [](const LapSample& s) { return static_cast<float>(s.gear); }},
    {"engine.rpm", [](const LapSample& s) { return s.rpm; }},
    {"motion.position.x", [](const LapSample& s) { return s.x; }},
    {"motion.position.y", [](const LapSample& s) { return s.y; }},
    {"motion.position.z", [](const LapSample& s) { return s.z; }},
    {"fuel.level", [](const LapSample& s) { return s.fuel; }},
};

// How many samples at the start of the lap still carry the previous lap's clock.
size_t count_stale_samples(std::span<const LapSample> samples) {
  // Needs at least one sample, or the subtraction wraps; the caller's minimum sees to that.
  // Searching backwards finds the last clock reset: for 95,000, 95,016, 0, 20 the fall at index 2
  // exceeds 1000 ms, so 2 samples are stale.
  for (size_t i = std::min(samples.size(), lap_start_samples) - 1; i > 0; --i) {
    if (samples[i - 1].elapsed_ms > samples[i].elapsed_ms + clock_reset_ms) {
      return i;
    }
  }
  return 0;
}

}  // namespace

std::optional<LapTrace> trace_from_samples(std::span<const LapSample> samples) {
  if (samples.size() < min_samples) {
    return std::nullopt;
  }
  LapTrace trace;
  std::vector<const LapSample*> points;
  const size_t stale = count_stale_samples(samples);
  // Accepts the first finite time, whatever it is.
  double next_point_ms = -infinity;
  for (size_t i = 0; i < samples.size(); ++i) {
    // Stale samples count as time 0: the first becomes the opening point and moves the grid to 25,
    // so the others are refused.
    const float time_ms = i < stale ? 0 : samples[i].elapsed_ms;
    if (take_grid_point(next_point_ms, time_ms)) {
      trace.time.push_back(time_ms);
      points.push_back(&samples[i]);
    }
  }
  for (const SampleChannel& channel : sample_channels) {
    std::vector<float> values(points.size());
    std::ranges::transform(points, values.begin(),
                           [&](const LapSample* sample) { return channel.read(*sample); });
    if (Column(values).first()) {
      trace.channels.push_back({std::string(channel.name), std::move(values)});
    }
  }
  return trace;
}

}  // namespace corvane::analysis
