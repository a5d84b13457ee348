/*
 * Loads two picked laps from the store and compares them by their traces. For each lap,
 * load_compared_lap checks the pick and the session's context, then gathers the summary, fuel
 * figures, trace and a new analysis; the first check that fails gives the error.
 * compare_driver_laps does this for both in one read transaction, and demands the same game, car
 * and track before the traces are compared.
 */
#include "storage/lap_comparison.h"

#include "analysis/analyze_lap.h"
#include "analysis/column.h"
#include "storage/laps.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

constexpr const char* incompatible_context = "compare.context.incompatible";

struct ComparedLap {
  ComparisonSide side;
  analysis::LapTrace trace;
  analysis::LapAnalysis analysis;
};

// A unit that somebody else entered by hand says nothing about the values in their traces.
Result<std::optional<games::FuelUnit>> reported_fuel_unit(Store& store,
                                                          const StoredSession& session) {
  const games::SessionContext captured = TRY(read_captured_context(store, session.id));
  const bool entered_by_hand =
      session.source == "imported" && captured.context_origin == games::context_origin::manual;
  return entered_by_hand ? std::nullopt : captured.fuel_unit;
}

std::optional<FuelReading> first_fuel_reading(const analysis::LapTrace& trace,
                                              std::optional<games::FuelUnit> unit) {
  const double fuel = analysis::Column(trace, "fuel.level")[0];
  const double at_ms = analysis::Column(trace.time)[0];
  // A percentage above 100 is no reading, but where the unit is unknown 101 stands. NaN fails
  // these comparisons, so it gives no reading either.
  if (fuel >= 0 && at_ms >= 0 && (unit != games::FuelUnit::percent || fuel <= 100)) {
    return FuelReading{static_cast<float>(fuel), static_cast<float>(at_ms)};
  }
  return std::nullopt;
}

// Unlike `find_lap`, never settles for a lap that merely has the right number.
Result<session::LapSummary> find_picked_lap(Store& store, const analysis::LapPick& pick) {
  // Without a lap id, find_lap falls back on the fastest lap of that number when no time is near,
  // so exactly one lap must match first. With laps at 90000.2 and 90000.4 ms, a pick at 90000.3 is
  // refused.
  if (!pick.lap_id &&
      analysis::count_matching_laps(TRY(list_lap_summaries(store, pick.session_id)), pick) != 1) {
    return fail("saved lap not found or ambiguous");
  }
  std::optional<StoredLap> lap = TRY(find_lap(store, pick));
  if (!lap) {
    return fail("saved lap not found");
  }
  return std::move(lap->summary);
}

Result<ComparedLap> load_compared_lap(Store& store, const analysis::LapPick& pick) {
  if (!is_valid(pick)) {
    return fail("invalid lap selection");
  }
  ComparisonSide side{.session = TRY(require_session(store, pick.session_id))};
  if (!names_game_car_and_track(side.session.context)) {
    return fail(incompatible_context);
  }
  side.fuel_unit = TRY(reported_fuel_unit(store, side.session));
  side.summary = TRY(find_picked_lap(store, pick));
  // This looks the row up a second time; the caller's transaction keeps it the same lap as the
  // summary's. The trace may be one rebuilt from the lap's samples.
  std::optional<analysis::LapTrace> trace = TRY(load_lap_trace(store, pick));
  if (!trace) {
    return fail("this lap has no detailed data");
  }
  side.fuel_at_first_sample = first_fuel_reading(*trace, side.fuel_unit);
  // Refers into side, so it must not be used once side is moved below.
  const session::LapSummary& lap = side.summary;
  analysis::LapAnalysis figures = analysis::analyze_lap(*trace, static_cast<uint32_t>(lap.number),
                                                        lap.valid, lap.time_ms, lap.fuel_used);
  return ComparedLap{std::move(side), std::move(*trace), std::move(figures)};
}

}  // namespace

Result<StoredLapComparison> compare_driver_laps(Store& store,
                                                const analysis::ComparisonQuery& query) {
  // One snapshot serves both laps, so a write from another connection cannot come between the
  // reads.
  auto transaction = TRY(sqlite::Transaction::begin_read(store));
  ComparedLap a = TRY(load_compared_lap(store, query.a));
  ComparedLap b = TRY(load_compared_lap(store, query.b));
  TRY(transaction.commit());

  if (!same_game_car_and_track(a.side.session.context, b.side.session.context)) {
    return fail(incompatible_context);
  }
  auto comparison = analysis::compare_laps(a.trace, a.analysis, b.trace, b.analysis);
  if (!comparison) {
    return fail("these laps cannot be compared");
  }
  return StoredLapComparison{std::move(*comparison), {std::move(a.side), std::move(b.side)}};
}

}  // namespace corvane::storage
