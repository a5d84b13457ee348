#pragma once

#include <vector>

#include "analysis/lap_analysis.h"
#include "analysis/lap_selection.h"
#include "analysis/zone_figures.h"

namespace corvane::analysis {

// One lap's braking for a corner.
struct CornerVisit {
  const LapAnalysis* lap;
  const BrakeZone* zone;
  ZoneFigures figures;  // With distances on a lap of the median length.
};

struct Corner {
  double position = 0;  // The median braking point, as a fraction of the lap.
  // At most one for each lap, in the order of the laps, so that sums over them come out the same
  // whatever the order of the braking points.
  std::vector<CornerVisit> visits;

  // Null when that lap did not brake here.
  const CornerVisit* visit_of(const LapAnalysis* lap) const;
};

// The places, in order along the lap, where at least half of the laps braked. Every lap must
// have a length.
std::vector<Corner> find_corners(const LapSelection& laps);

}  // namespace corvane::analysis
