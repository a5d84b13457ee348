#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "games/context.h"
#include "storage/lap_times.h"
#include "storage/store.h"

// A stint is a run of laps between visits to the pits or breaks in the lap numbering.
namespace corvane::storage {

enum class StintBoundary { start, gap, pit };
JSON_ENUM(StintBoundary, "start", "gap", "pit")

// Why a lap says nothing about the driver's pace; the first that applies.
enum class LapExclusion { pit, out_lap, invalid, estimated, time };
JSON_ENUM(LapExclusion, "pit", "outLap", "invalid", "estimated", "time")

struct StintLap {
  std::string lap_id;
  int32_t number = 0;
  std::optional<double> time_ms;
  // False only when a trace of the whole lap shows the car outside the pit lane throughout.
  std::optional<bool> in_pit;
  std::optional<LapExclusion> excluded;
  std::optional<double> fuel_used;
};
JSON_RECORD(StintLap, (lap_id, number, time_ms, in_pit, excluded, fuel_used))

struct Stint {
  StintBoundary boundary = StintBoundary::start;  // Why it starts.
  std::vector<StintLap> laps;
  uint64_t eligible_laps = 0;
  uint64_t pit_known_laps = 0;
  LapTimeFigures figures;           // Of the eligible times within 7 % of their median.
  std::optional<double> fuel_used;  // Excluded laps count too.
  uint64_t fuel_laps = 0;
};
JSON_RECORD(Stint, (boundary, laps, eligible_laps, pit_known_laps, figures, fuel_used, fuel_laps),
            flattened("figures"))

struct SessionStints {
  std::vector<Stint> stints;
  std::optional<games::FuelUnit> fuel_unit;
  bool truncated = false;      // Only the first 500 laps were used.
  bool trace_limited = false;  // Some traces were too much to read, so their `in_pit` is unknown.
};
JSON_RECORD(SessionStints, (stints, fuel_unit, truncated, trace_limited))

namespace stints {

// Fails with `no_rows` for an unknown session.
StoreResult<SessionStints> session_stints(Store& store, std::string_view session_id);

}  // namespace stints
}  // namespace corvane::storage
