#pragma once

#include <cstdint>
#include <optional>

#include "analysis/lap_analysis.h"
#include "analysis/trace.h"

namespace corvane::analysis {

// Works out a lap's figures from its trace. Whatever the trace holds, the result can be stored
// and read back. Its `lap_id` is left for the caller to fill in.
LapAnalysis analyze_lap(const LapTrace& trace, uint32_t lap, bool valid, double time_ms,
                        std::optional<double> fuel_used);

}  // namespace corvane::analysis
