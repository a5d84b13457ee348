#pragma once

#include <span>
#include <vector>

#include "analysis/trace.h"

namespace corvane::analysis {

// The lap time at every percent of the lap's length, to 0.1 ms, stretched so that the last is
// `time_ms`. Empty when the trace has no usable distances or times.
std::vector<double> lap_splits(const LapTrace& trace, double length_m, double time_ms);

// The lap time at a fraction of the lap's length, from a full set of splits.
double time_at_fraction(std::span<const double> splits, double fraction);

}  // namespace corvane::analysis
