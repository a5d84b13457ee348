#pragma once

#include <optional>
#include <span>
#include <vector>

#include "analysis/lap_analysis.h"
#include "analysis/lap_sample.h"
#include "analysis/trace.h"
#include "session/lap_summary.h"

namespace corvane::session {

using analysis::LapSample;

// A finished lap of the live session. The summary stays for good; the bulky parts are released
// as the lap grows old.
struct LapRecord {
  LapSummary summary;
  std::optional<analysis::LapAnalysis> analysis;
  // Present exactly while `summary.has_samples`.
  std::optional<std::vector<LapSample>> samples;
  std::optional<analysis::LapTrace> trace;

  // Lap numbers repeat after a restart, so a lap is known by its number together with its time.
  // Without a time the number alone decides.
  bool is_lap(int32_t number, std::optional<double> time_ms) const;
};

// The fastest valid lap, the earlier of equals; null when there is none.
const LapRecord* best_lap(std::span<const LapRecord> laps);
const LapRecord* best_lap_with_samples(std::span<const LapRecord> laps);

}  // namespace corvane::session
