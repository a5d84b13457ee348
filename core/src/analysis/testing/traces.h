#pragma once

#include <limits>
#include <vector>

#include "analysis/trace.h"

namespace corvane::analysis::testing {

inline constexpr float gap = std::numeric_limits<float>::quiet_NaN();

// A trace of these channels, with as many points, 50 ms apart, as the first has values.
LapTrace trace_of(std::vector<TraceChannel> channels);

// A lap of a simple car that runs at 60 m/s and brakes to 25 m/s at each of the braking points,
// recorded from frames at 60 Hz. It has every trace channel.
LapTrace drive_lap(double length_m, const std::vector<double>& braking_points_m);

// With every channel, and ten corners, the first of them at `first_corner_m`.
LapTrace two_minute_lap(double first_corner_m);

}  // namespace corvane::analysis::testing
