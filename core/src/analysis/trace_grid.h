#pragma once

#include <algorithm>
#include <cmath>

#include "analysis/trace.h"

namespace corvane::analysis {

// Whether a sample at `time_ms` becomes a trace point; if so, moves `next_point_ms` on. Points
// keep to a fixed grid whatever the game's rate. After a gap the grid starts again half an
// interval later, instead of catching up with a burst of points.
inline bool take_grid_point(double& next_point_ms, double time_ms) {
  constexpr double tolerance_ms = 1e-6;
  if (!std::isfinite(time_ms) || next_point_ms > time_ms + tolerance_ms) {
    return false;
  }
  next_point_ms = std::max(next_point_ms + trace_interval_ms, time_ms + trace_interval_ms / 2);
  return true;
}

}  // namespace corvane::analysis
