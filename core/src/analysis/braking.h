#pragma once

#include <vector>

#include "analysis/lap_analysis.h"
#include "analysis/trace.h"

namespace corvane::analysis {

// The lap's braking zones in driving order. Dabs and brushes of the pedal are not zones; a trace
// without brake or speed has none.
std::vector<BrakeZone> find_braking_zones(const LapTrace& trace, double length_m);

}  // namespace corvane::analysis
