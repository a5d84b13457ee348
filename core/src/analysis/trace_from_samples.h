#pragma once

#include <optional>
#include <span>

#include "analysis/lap_sample.h"
#include "analysis/trace.h"

namespace corvane::analysis {

// Rebuilds a trace from a lap's samples, for laps whose own trace is missing or too sparse. It
// has only the ten channels that samples carry. Fewer than 20 samples give nothing.
std::optional<LapTrace> trace_from_samples(std::span<const LapSample> samples);

}  // namespace corvane::analysis
