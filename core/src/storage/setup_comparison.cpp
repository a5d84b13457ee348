/*
 * Loads two sessions with their attached setups, works out the pace of each from its laps, and
 * reports how pace and parameters differ, as b minus a. load_side runs once per session: it checks
 * the session and its setup, passes the laps through count_lap, and then takes the pace of the
 * eligible ones. The differences are computed afterwards from the loaded sides, without the store.
 * Candidates for a comparison are listed separately, by game.
 */
#include "storage/setup_comparison.h"

#include <algorithm>

#include "analysis/statistics.h"
#include "base/text.h"
#include "storage/lap_times.h"
#include "storage/setup_library.h"
#include "storage/sqlite/transaction.h"
#include "storage/stints.h"

namespace corvane::storage::setup_comparison {
namespace {

constexpr size_t min_laps_for_pace = 3;
constexpr size_t max_candidates = 500;

// The lap's own exclusion comes first, so a lap whose pit state is also unknown is filed once,
// under that exclusion.
std::optional<std::string_view> exclusion_reason(const StintLap& lap, bool include_unknown_pit) {
  if (lap.excluded) {
    return json::name_of(*lap.excluded);
  }
  if (!lap.in_pit && !include_unknown_pit) {
    return "unknownPit";
  }
  return std::nullopt;
}

// A lap with neither an exclusion nor a time adds to the total alone, so eligible and excluded
// laps can sum to less than total_laps. Laps of unknown pit state are counted as such whether or
// not they are then accepted.
void count_lap(SetupSide& side, const StintLap& lap, bool include_unknown_pit) {
  ++side.total_laps;
  if (!lap.in_pit) {
    ++side.unknown_pit_laps;
  }
  if (const auto reason = exclusion_reason(lap, include_unknown_pit)) {
    ++side.exclusions[std::string(*reason)];
  } else if (lap.time_ms) {
    ++side.eligible_laps;
    side.laps.push_back({lap.lap_id, lap.number, *lap.time_ms});
  }
}

SetupPace pace_of(const std::vector<ComparedLap>& laps) {
  std::vector<double> times = analysis::collect(laps, &ComparedLap::time_ms);
  std::ranges::sort(times);
  const LapTimeFigures figures = lap_time_figures(times);
  // With two laps, best_lap_ms is kept and the other three figures stay empty.
  if (times.size() < min_laps_for_pace) {
    return {.best_lap_ms = figures.best_lap_ms};
  }
  return {figures.best_lap_ms, figures.average_ms, analysis::median(times), figures.consistency_ms};
}

StoreResult<SetupSide> load_side(Store& store, std::string_view session_id,
                                 bool include_unknown_pit) {
  SetupSide side;
  side.session = TRY(require_session(store, session_id));
  if (!side.session.is_own() || side.session.excluded_from_stats ||
      !names_game_car_and_track(side.session.context)) {
    return fail(
        "comparison requires own live sessions with known game, car and layout, included in "
        "statistics");
  }
  const auto attached = TRY(setups::session_setup(store, session_id));
  if (!attached) {
    return fail("session has no declared setup");
  }
  side.setup = attached->setup;
  // The match was tested when the setup was attached; this tests it again with the session's
  // context as stored now.
  if (!side.setup.matches_session(side.session.context)) {
    return fail("declared setup no longer matches session context");
  }

  const SessionStints driven = TRY(stints::session_stints(store, session_id));
  for (const Stint& stint : driven.stints) {
    for (const StintLap& lap : stint.laps) {
      count_lap(side, lap, include_unknown_pit);
    }
  }
  side.pace = pace_of(side.laps);
  side.truncated = driven.truncated;
  side.trace_limited = driven.trace_limited;
  return side;
}

SetupPace pace_difference(const SetupSide& a, const SetupSide& b) {
  // count_lap raises eligible_laps and fills laps together, so three eligible laps on both sides
  // mean that pace_of went past its early return; the dereferences below rely on that. Bests of
  // 90500 ms for a and 90200 ms for b give -300: b was faster.
  if (a.eligible_laps < min_laps_for_pace || b.eligible_laps < min_laps_for_pace) {
    return {};
  }
  return {
      .best_lap_ms = *b.pace.best_lap_ms - *a.pace.best_lap_ms,
      .average_ms = *b.pace.average_ms - *a.pace.average_ms,
      .median_ms = *b.pace.median_ms - *a.pace.median_ms,
      .consistency_ms = *b.pace.consistency_ms - *a.pace.consistency_ms,
  };
}

std::vector<ParameterDifference> parameter_differences(const SavedSetup& a, const SavedSetup& b) {
  // Pairing by folded key lets "Camber" in a meet "camber" in b, and the map's order sorts the
  // result by that key.
  std::map<std::string, ParameterDifference> by_key;
  for (const SetupParameter& parameter : a.parameters) {
    by_key[parameter.folded_key()].a = parameter;
  }
  for (const SetupParameter& parameter : b.parameters) {
    by_key[parameter.folded_key()].b = parameter;
  }

  std::vector<ParameterDifference> differences;
  for (auto& [folded_key, pair] : by_key) {
    pair.key = pair.b ? pair.b->key : pair.a->key;
    if (pair.a && pair.b && pair.a->unit == pair.b->unit) {
      pair.delta = pair.b->value - pair.a->value;
    }
    // An empty delta is unequal to 0.0, so a parameter found on one side only, or in differing
    // units, is listed without a delta. Values of 26.5 and 27 in the same unit give 0.5; equal
    // values give 0 and are left out.
    if (pair.delta != 0.0) {
      differences.push_back(std::move(pair));
    }
  }
  return differences;
}

}  // namespace

StoreResult<SetupComparison> compare(Store& store, const SetupCompareQuery& query) {
  if (query.session_a == query.session_b || !is_plausible_session_id(query.session_a) ||
      !is_plausible_session_id(query.session_b)) {
    return fail("choose two distinct saved sessions");
  }
  // One read transaction spans both loads, so the two sides come from the same state of the
  // database.
  auto transaction = TRY(sqlite::Transaction::begin_read(store));
  SetupComparison comparison;
  auto& [a, b, delta, differences] = comparison;
  a = TRY(load_side(store, query.session_a, query.include_unknown_pit));
  b = TRY(load_side(store, query.session_b, query.include_unknown_pit));
  TRY(transaction.commit());

  if (!same_game_car_and_track(a.session.context, b.session.context) ||
      a.session.context.session_type != b.session.context.session_type) {
    return fail("sessions must have the same game, car, layout and session type");
  }
  delta = pace_difference(a, b);
  differences = parameter_differences(a.setup, b.setup);
  return comparison;
}

StoreResult<ComparisonCandidates> sessions(Store& store, games::GameId game) {
  // The inner join leaves out sessions without a setup, and a null trackKey makes its condition
  // null, which drops the row too.
  auto rows = TRY(store.query(R"sql(
      SELECT id, title, started_ms, car_name, track_name, context, data
      FROM sessions JOIN session_setups ON session_id = id
      WHERE source = 'live' AND driver IS NULL AND excluded_from_stats = 0
        AND json_extract(context, '$.gameId') = ?1
        AND json_extract(context, '$.carKey') IS NOT NULL
        AND trim(json_extract(context, '$.trackKey')) <> ''
      ORDER BY started_ms DESC, id DESC LIMIT ?2)sql",
                              game, max_candidates + 1));
  ComparisonCandidates candidates;
  // The count is tested before stepping, so after 500 rows the loop stops with row 501 still
  // unread. Rows whose setup does not match use up the count as well, so fewer than 500 may be
  // listed.
  for (size_t count = 0; count < max_candidates && TRY(rows.next()); ++count) {
    ComparisonCandidate candidate;
    std::string setup_text;
    TRY(rows.scan(candidate.session_id, candidate.title, candidate.started_ms, candidate.car_name,
                  candidate.track_name, candidate.context, setup_text));
    const SessionSetup attached = TRY(SessionSetup::parse_stored(setup_text));
    if (attached.setup.matches_session(candidate.context)) {
      candidate.setup_name = attached.setup.name;
      candidates.sessions.push_back(std::move(candidate));
    }
  }
  candidates.truncated = TRY(rows.next());
  return candidates;
}

}  // namespace corvane::storage::setup_comparison
