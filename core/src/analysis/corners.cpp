/*
 * Groups the braking zones of several laps into the corners they share. visits_along_lap lists the
 * zones of all the laps by their position in the lap, and find_corners walks that list once,
 * adding each visit to the latest corner or opening a new one. Visits keep pointers into the laps,
 * which must outlive the corners.
 */
#include "analysis/corners.h"

#include <algorithm>

#include "analysis/statistics.h"
#include "base/numbers.h"

namespace corvane::analysis {
namespace {

// How far behind a corner's earliest braking point, as a fraction of the lap, its others may lie.
constexpr double corner_window_frac = 0.02;

double start_frac(const CornerVisit& visit) {
  return visit.zone->start_frac;
}

std::vector<CornerVisit> visits_along_lap(const LapSelection& laps) {
  const double reference_m = median_of(laps, &LapAnalysis::length_m).value_or(0);
  std::vector<CornerVisit> visits;
  for (const LapAnalysis* lap : laps) {
    for (const BrakeZone& zone : lap->braking) {
      visits.push_back({lap, &zone, zone_figures(zone, reference_m / lap->length_m)});
    }
  }
  sort_total(visits, start_frac);
  return visits;
}

// The window is measured from the earliest visit, so it cannot creep along: after 0.100 and 0.115,
// a visit at 0.125 opens a new corner. So does a second braking by the same lap.
bool belongs_to(const Corner& corner, const CornerVisit& visit) {
  return start_frac(visit) - start_frac(corner.visits.front()) <= corner_window_frac &&
         corner.visit_of(visit.lap) == nullptr;
}

}  // namespace

const CornerVisit* Corner::visit_of(const LapAnalysis* lap) const {
  const auto found = std::ranges::find(visits, lap, &CornerVisit::lap);
  return found == visits.end() ? nullptr : &*found;
}

std::vector<Corner> find_corners(const LapSelection& laps) {
  std::vector<Corner> corners;
  for (const CornerVisit& visit : visits_along_lap(laps)) {
    if (corners.empty() || !belongs_to(corners.back(), visit)) {
      corners.emplace_back();
    }
    corners.back().visits.push_back(visit);
  }
  // Keeps the corners that at least half the laps braked for: of five laps, two are too few and
  // three are enough.
  std::erase_if(corners,
                [&](const Corner& corner) { return 2 * corner.visits.size() < laps.size(); });
  const auto lap_order = [&](const CornerVisit& visit) {
    return std::ranges::find(laps, visit.lap) - laps.begin();
  };
  for (Corner& corner : corners) {
    corner.position = median_of(corner.visits, start_frac).value_or(0);
    // Until now the front visit was the earliest, which belongs_to relies on, so this has to wait
    // until the grouping is done.
    std::ranges::stable_sort(corner.visits, {}, lap_order);
  }
  return corners;
}

}  // namespace corvane::analysis
