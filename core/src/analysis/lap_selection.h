#pragma once

#include <span>
#include <vector>

#include "analysis/lap_analysis.h"

namespace corvane::analysis {

// Some of a session's laps, in their order. It does not own them.
using LapSelection = std::vector<const LapAnalysis*>;

LapSelection all_laps(std::span<const LapAnalysis> laps);

// The laps that are valid and have a time.
LapSelection valid_laps(std::span<const LapAnalysis> laps);

// The laps that show the driver's pace: no visit to the pits, no cut or detour, and within 107 %
// of the fastest such lap.
LapSelection clean_laps(LapSelection laps);

// The laps that can be timed section by section.
LapSelection laps_with_splits(LapSelection laps);

}  // namespace corvane::analysis
