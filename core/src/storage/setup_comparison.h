#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "base/json/describe.h"
#include "storage/sessions.h"
#include "storage/setup.h"
#include "storage/store.h"

// Which of two setups was faster, judged by two own sessions of the same game, car, layout and
// session type that each have a setup attached.
namespace corvane::storage {

struct SetupCompareQuery {
  std::string session_a;
  std::string session_b;
  bool include_unknown_pit = false;  // Count the laps that may or may not have visited the pits.
};
JSON_RECORD(SetupCompareQuery, (session_a, session_b, include_unknown_pit),
            defaulted("include_unknown_pit"))

struct ComparedLap {
  std::string lap_id;
  int32_t number = 0;
  double time_ms = 0;
};
JSON_RECORD(ComparedLap, (lap_id, number, time_ms))

// All but the best lap need three laps.
struct SetupPace {
  std::optional<double> best_lap_ms;
  std::optional<double> average_ms;
  std::optional<double> median_ms;
  std::optional<double> consistency_ms;
};
JSON_RECORD(SetupPace, (best_lap_ms, average_ms, median_ms, consistency_ms))

struct SetupSide {
  StoredSession session;
  SavedSetup setup;
  uint64_t total_laps = 0;
  uint64_t eligible_laps = 0;
  uint64_t unknown_pit_laps = 0;
  // Excluded laps by reason: the text of a `LapExclusion`, or "unknownPit".
  std::map<std::string, uint64_t> exclusions;
  std::vector<ComparedLap> laps;  // The eligible ones.
  SetupPace pace;
  bool truncated = false;  // These two as in `SessionStints`.
  bool trace_limited = false;
};
JSON_RECORD(SetupSide,
            (session, setup, total_laps, eligible_laps, unknown_pit_laps, exclusions, laps, pace,
             truncated, trace_limited),
            flattened("pace"))

struct ParameterDifference {
  std::string key;
  std::optional<SetupParameter> a;
  std::optional<SetupParameter> b;
  std::optional<double> delta;  // b minus a, when both have it in the same unit.
};
JSON_RECORD(ParameterDifference, (key, a, b, delta))

struct SetupComparison {
  SetupSide a;
  SetupSide b;
  SetupPace delta;  // b minus a; empty unless both sides have three laps.
  std::vector<ParameterDifference> differences;
};
JSON_RECORD(SetupComparison, (a, b, delta, differences))

struct ComparisonCandidate {
  std::string session_id;
  std::string title;
  int64_t started_ms = 0;
  std::string car_name;
  std::string track_name;
  games::SessionContext context;
  std::string setup_name;
};
JSON_RECORD(ComparisonCandidate,
            (session_id, title, started_ms, car_name, track_name, context, setup_name),
            flattened("context"))

struct ComparisonCandidates {
  std::vector<ComparisonCandidate> sessions;  // Newest first.
  bool truncated = false;                     // Only the latest 500 were looked at.
};
JSON_RECORD(ComparisonCandidates, (sessions, truncated))

namespace setup_comparison {

StoreResult<SetupComparison> compare(Store& store, const SetupCompareQuery& query);

// The game's sessions that can be one side of a comparison.
StoreResult<ComparisonCandidates> sessions(Store& store, games::GameId game);

}  // namespace setup_comparison
}  // namespace corvane::storage
