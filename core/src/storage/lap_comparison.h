#pragma once

#include <array>
#include <optional>

#include "analysis/compare.h"
#include "analysis/lap_pick.h"
#include "base/json/describe.h"
#include "games/context.h"
#include "session/lap_summary.h"
#include "storage/sessions.h"
#include "storage/store.h"

namespace corvane::storage {

struct FuelReading {
  float value = 0;
  float at_ms = 0;
};
JSON_RECORD(FuelReading, (value, at_ms))

// The circumstances in which a compared lap was driven.
struct ComparisonSide {
  StoredSession session;
  session::LapSummary summary;
  std::optional<games::FuelUnit> fuel_unit;  // Only as the game reported it.
  std::optional<FuelReading> fuel_at_first_sample;
};
JSON_RECORD(ComparisonSide, (session, summary, fuel_unit, fuel_at_first_sample))

struct StoredLapComparison {
  analysis::LapComparison laps;
  std::array<ComparisonSide, 2> contexts;
};
JSON_RECORD(StoredLapComparison, (laps, contexts), flattened("laps"))

// Compares two stored laps of one game, car and track, both analysed afresh from their traces.
// When neither lap can be loaded, the error is lap a's.
Result<StoredLapComparison> compare_driver_laps(Store& store,
                                                const analysis::ComparisonQuery& query);

}  // namespace corvane::storage
