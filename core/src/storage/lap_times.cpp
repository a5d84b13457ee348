/*
 * Tells which lap times count, and derives the best, average and consistency figures, each left
 * empty when there are too few times for it.
 */
#include "storage/lap_times.h"

#include <algorithm>
#include <cmath>

#include "analysis/statistics.h"

namespace corvane::storage {

bool is_lap_time(double time_ms) {
  return std::isfinite(time_ms) && time_ms > 0;
}

bool is_official_valid_lap(const session::LapSummary& lap) {
  return lap.valid && !lap.estimated && !lap.invalid_reason && is_lap_time(lap.time_ms);
}

LapTimeFigures lap_time_figures(std::span<const double> times_ms) {
  LapTimeFigures figures;
  // The minimum of an empty range is undefined, so no times means no best lap.
  if (!times_ms.empty()) {
    figures.best_lap_ms = std::ranges::min(times_ms);
  }
  if (times_ms.size() >= 2) {
    figures.average_ms = analysis::mean(times_ms);
  }
  if (times_ms.size() >= 3) {
    figures.consistency_ms = analysis::standard_deviation(times_ms);
  }
  return figures;
}

}  // namespace corvane::storage
