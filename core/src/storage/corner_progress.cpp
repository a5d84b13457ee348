/*
 * Picks the fastest usable lap of each matching session, takes the corners from the newest pick
 * that has braking zones, and measures the picks against those corners. Places are compared as
 * fractions of a lap, so laps of slightly different length still line up, and metres are given on
 * the reference's length. `query` drives it in that order: the picks must be complete before a
 * reference can be chosen, and the reference must be known before a session can be compared.
 */
#include "storage/corner_progress.h"

#include <algorithm>
#include <cmath>
#include <ranges>
#include <span>

#include "analysis/lap_analysis.h"
#include "analysis/splits.h"
#include "analysis/zone_figures.h"
#include "base/numbers.h"
#include "base/text.h"

namespace corvane::storage::corner_progress {
namespace {

constexpr size_t max_sessions = 50;
constexpr size_t max_corners = 50;
// Bounds the analyses parsed for one session. If the 200 fastest candidates are all unusable, the
// session has no pick, even if a slower lap would do.
constexpr int max_laps_tried = 200;
constexpr int max_analysis_bytes = 524'288;

constexpr double first_split_tolerance_ms = 0.001;
constexpr double lap_time_tolerance_ms = 1;

// These are fractions of the lap's length.
constexpr double section_lead = 0.01;
constexpr double min_corner_separation = 1e-8;
// On a lap of 5000 m this is 100 m to either side of the corner.
constexpr double match_window = 0.02;
constexpr double length_tolerance = 0.05;

// Keeps the parsed analysis beside its lap, since it is needed again for finding the corners and
// for measuring them.
struct Pick {
  ProgressLap lap;
  analysis::LapAnalysis analysis;
};

bool has_channel(const analysis::LapAnalysis& lap, std::string_view id) {
  return std::ranges::find(lap.channels, id) != lap.channels.end();
}

// Without a brake channel the lap counts as having no zones, whatever its list holds. The span
// points into `lap`, which must outlive it.
std::span<const analysis::BrakeZone> braking_zones(const analysis::LapAnalysis& lap) {
  if (!has_channel(lap, "inputs.brake")) {
    return {};
  }
  return lap.braking;
}

// Whether the analysis belongs to a lap of that time and can time any section of it.
bool is_usable(const analysis::LapAnalysis& lap, double time_ms) {
  const std::vector<double>& splits = lap.splits;
  // The comparisons are written so that a NaN time or length fails them.
  return lap.valid && std::abs(time_ms - lap.time_ms) <= lap_time_tolerance_ms &&
         lap.length_m > 0 && splits.size() == analysis::split_count &&
         std::ranges::is_sorted(splits) && std::abs(splits.front()) < first_split_tolerance_ms &&
         std::abs(splits.back() - time_ms) <= lap_time_tolerance_ms;
}

// Goes through the candidates from the fastest and stops at the first usable one, so slower
// analyses are not parsed. A lap without an `estimated` flag is taken as estimated and left out,
// and a NULL analysis fails the length test. An analysis that cannot be parsed only moves the
// search on, while a database error fails the call.
StoreResult<std::optional<Pick>> fastest_usable_lap(Store& store,
                                                    const progress::MatchingSession& session) {
  auto rows = TRY(store.query(R"sql(
      SELECT lap_id, lap, time_ms, analysis FROM stored_laps
      WHERE session_id = ?1 AND valid = 1 AND time_ms > 0
        AND COALESCE(json_extract(data, '$.estimated'), 1) = 0
        AND json_extract(data, '$.invalidReason') IS NULL
        AND (typeof(trace) <> 'null' OR typeof(samples) <> 'null')
        AND length(CAST(analysis AS BLOB)) <= ?2
      ORDER BY time_ms, rowid LIMIT ?3)sql",
                              session.id, max_analysis_bytes, max_laps_tried));
  while (TRY(rows.next())) {
    ProgressLap lap{.session_id = session.id, .started_ms = session.started_ms};
    std::string analysis_text;
    TRY(rows.scan(lap.lap_id, lap.lap, lap.time_ms, analysis_text));
    auto stored = json::read<analysis::LapAnalysis>(analysis_text);
    if (stored && is_usable(*stored, lap.time_ms)) {
      lap.length_m = stored->length_m;
      return Pick{std::move(lap), *std::move(stored)};
    }
  }
  return std::nullopt;
}

// The lap's corners in their order. Zones whose sections would start together count as one.
std::vector<CornerDefinition> corners_of(const analysis::LapAnalysis& lap) {
  std::vector<CornerDefinition> candidates;
  int32_t number = 0;
  for (const analysis::BrakeZone& zone : braking_zones(lap)) {
    // Counted before the range check, so a skipped zone still uses up its number and the others
    // keep their place in the lap's own list.
    ++number;
    if (zone.start_frac >= 0 && zone.start_frac < 1) {
      // Braking at 0.25 starts the section at 0.24, and braking at 0.004 starts it at 0. The end
      // is provisional: the last corner keeps 1, the others are cut back below.
      candidates.push_back({.zone = number,
                            .fraction = zone.start_frac,
                            .position_m = zone.start_frac * lap.length_m,
                            .from_fraction = std::max(zone.start_frac - section_lead, 0.0),
                            .to_fraction = 1});
    }
  }
  // The loop below compares a candidate with the last kept corner only, which works only in order
  // of position.
  sort_total(candidates, &CornerDefinition::fraction);

  std::vector<CornerDefinition> corners;
  for (const CornerDefinition& candidate : candidates) {
    if (corners.empty()) {
      corners.push_back(candidate);
    } else if (candidate.from_fraction > corners.back().from_fraction + min_corner_separation) {
      corners.back().to_fraction = candidate.from_fraction;
      corners.push_back(candidate);
    }
  }
  return corners;
}

// The lap's braking zone nearest to a corner, unless that is far off or nearer to a neighbour.
const analysis::BrakeZone* matching_zone(const analysis::LapAnalysis& lap,
                                         std::span<const CornerDefinition> corners, size_t index) {
  const double corner = corners[index].fraction;
  // Halfway to a neighbour is the border. With corners at 0.30 and 0.33 it lies at 0.315, so a
  // zone at 0.316 belongs to the second, though it is within the window of the first.
  const double low = index > 0 ? (corners[index - 1].fraction + corner) / 2 : 0;
  const double high = index + 1 < corners.size() ? (corners[index + 1].fraction + corner) / 2 : 1;
  const analysis::BrakeZone* nearest = nullptr;
  double nearest_offset = infinity;
  for (const analysis::BrakeZone& zone : braking_zones(lap)) {
    const double offset = std::abs(zone.start_frac - corner);
    if (zone.start_frac >= low && zone.start_frac < high && offset <= match_window &&
        offset < nearest_offset) {
      nearest = &zone;
      nearest_offset = offset;
    }
  }
  return nearest;
}

CornerResult measure_corner(const analysis::LapAnalysis& lap, double reference_length_m,
                            std::span<const CornerDefinition> corners, size_t index) {
  const CornerDefinition& corner = corners[index];
  CornerResult result{.zone = corner.zone};
  // The section time needs no braking zone: a corner taken without braking still gets a time, but
  // no brake point or minimum speed.
  const double section_ms = analysis::time_at_fraction(lap.splits, corner.to_fraction) -
                            analysis::time_at_fraction(lap.splits, corner.from_fraction);
  if (section_ms > 0) {
    result.section_ms = section_ms;
  }
  if (const analysis::BrakeZone* zone = matching_zone(lap, corners, index)) {
    // The reference's length is used, not the lap's own. With a reference of 5000 m, braking at
    // 0.25 is 1250 m for a lap of 5050 m too, so equal fractions give equal points.
    result.brake_point_m = zone->start_frac * reference_length_m;
    if (has_channel(lap, "vehicle.speed") && zone->min_speed >= 0) {
      result.min_speed_kmh = if_finite(zone->min_speed * analysis::kmh_per_mps);
    }
  }
  return result;
}

SessionCorners compare_session(const progress::MatchingSession& session,
                               const std::optional<Pick>& pick,
                               const std::optional<ProgressLap>& reference,
                               std::span<const CornerDefinition> corners) {
  SessionCorners result{session.id, session.started_ms, session.title};
  if (pick) {
    result.source = pick->lap;
  }
  // Stays empty without a pick or a reference. For a reference of 5000 m, laps from 4750 m to 5250
  // m are compatible.
  if (pick && reference) {
    result.distance_compatible = std::abs(pick->lap.length_m - reference->length_m) <=
                                 length_tolerance * reference->length_m;
  }
  for (size_t i = 0; i < std::min(corners.size(), max_corners); ++i) {
    // An empty optional does not equal true, so `pick` and `reference` are both set wherever they
    // are read here.
    result.corners.push_back(result.distance_compatible == true
                                 ? measure_corner(pick->analysis, reference->length_m, corners, i)
                                 : CornerResult{.zone = corners[i].zone});
  }
  return result;
}

}  // namespace

StoreResult<CornerProgress> query(Store& store, const ProgressQuery& selection) {
  if (is_blank(selection.car_key) || is_blank(selection.track_key) ||
      (selection.from_ms && selection.to_ms && *selection.from_ms > *selection.to_ms)) {
    return fail(invalid_query);
  }
  // One more than is shown tells whether there are more.
  const auto all_sessions =
      TRY(progress::matching_sessions(store, selection, int64_t{max_sessions} + 1));
  // The extra session is dropped from the front: of 51, the last 50 stay.
  const auto sessions = std::span(all_sessions).last(std::min(all_sessions.size(), max_sessions));
  // Runs parallel to `sessions`, with an empty entry for a session that has no usable lap.
  std::vector<std::optional<Pick>> picks;
  for (const progress::MatchingSession& session : sessions) {
    picks.push_back(TRY(fastest_usable_lap(store, session)));
  }

  CornerProgress result{.truncated = all_sessions.size() > max_sessions};
  // From the newest back. A pick without corners is passed over as reference but is still compared
  // below; if no pick has corners, the reference stays unset and the corner lists empty.
  for (const std::optional<Pick>& pick : picks | std::views::reverse) {
    result.corners = pick ? corners_of(pick->analysis) : std::vector<CornerDefinition>();
    if (!result.corners.empty()) {
      result.reference = pick->lap;
      break;
    }
  }
  for (size_t i = 0; i < sessions.size(); ++i) {
    result.sessions.push_back(
        compare_session(sessions[i], picks[i], result.reference, result.corners));
  }
  // Cut only now: the last corner shown still has a neighbour to be told from.
  result.corners_truncated = result.corners.size() > max_corners;
  result.corners.resize(std::min(result.corners.size(), max_corners));
  return result;
}

}  // namespace corvane::storage::corner_progress
