/*
 * Tabulates the lap time at even steps of the lap's length, and reads such a table at any fraction
 * by linear interpolation.
 */
#include "analysis/splits.h"

#include <algorithm>
#include <cmath>

#include "analysis/lap_analysis.h"
#include "base/numbers.h"

namespace corvane::analysis {
namespace {

// The number of steps, one less than the number of splits, as both ends of the lap are included.
constexpr size_t last_split = split_count - 1;

// The lap time at `target_m`, which lies between the point `after` and the one before it.
double time_at_distance(std::span<const float> time, std::span<const float> distance, size_t after,
                        double target_m) {
  // The trace ended before the target; its last time stands in.
  if (after == time.size()) {
    return time.back();
  }
  const double from_m = distance[after - 1];
  const double to_m = distance[after];
  // Points at the same distance, as of a standing car, would divide by zero; the earlier time is
  // used.
  const double share =
      to_m > from_m ? std::clamp((target_m - from_m) / (to_m - from_m), 0.0, 1.0) : 0;
  const double from_ms = time[after - 1];
  return from_ms + (time[after] - from_ms) * share;
}

}  // namespace

std::vector<double> lap_splits(const LapTrace& trace, double length_m, double time_ms) {
  const auto distance = trace_channel(trace, lap_distance_channel);
  const size_t points = trace.time.size();
  if (!distance || distance->size() != points || points < 2 || length_m <= 0) {
    return {};
  }
  std::vector<double> splits(split_count);
  // Targets only grow, so `after` never moves back and one pass over the trace is enough. Split 0
  // stays 0.
  size_t after = 1;
  for (size_t percent = 1; percent <= last_split; ++percent) {
    const double target_m = static_cast<double>(percent) * length_m / last_split;
    while (after < points && (*distance)[after] < target_m) {
      ++after;
    }
    splits[percent] = time_at_distance(trace.time, *distance, after, target_m);
  }
  // If the trace ends at 80,000 ms and the lap took 80,400, each split grows by 0.5%: 40,000
  // becomes 40,200.
  const double scale = time_ms > 0 && splits.back() > 0 ? time_ms / splits.back() : 1;
  for (double& split : splits) {
    split = round_to(split * scale, 1);
    if (!std::isfinite(split)) {
      return {};
    }
  }
  return splits;
}

double time_at_fraction(std::span<const double> splits, double fraction) {
  const double percent = std::clamp(fraction, 0.0, 1.0) * last_split;
  // At fraction 1 the last pair is used, so that `before + 1` stays inside the table.
  const size_t before = std::min(saturate<size_t>(percent), last_split - 1);
  return splits[before] +
         (splits[before + 1] - splits[before]) * (percent - static_cast<double>(before));
}

}  // namespace corvane::analysis
