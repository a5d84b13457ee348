#pragma once

#include <span>
#include <vector>

#include "analysis/lap_analysis.h"
#include "analysis/report.h"

namespace corvane::analysis {

// What the driver can change, from a report's figures and the laps it was made of: the forty
// findings with the largest gains, largest first.
std::vector<Finding> coaching_findings(const CoachingReport& report,
                                       std::span<const LapAnalysis> laps);

// Observations on tyre temperatures, tyre wear and fuel use.
std::vector<Finding> tyre_and_fuel_notes(std::span<const LapAnalysis> laps);

}  // namespace corvane::analysis
