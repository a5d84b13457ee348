#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "games/game_id.h"
#include "storage/lap_times.h"
#include "storage/store.h"

// How the user's lap times developed with one car on one track.
namespace corvane::storage {

// Selects the user's own sessions that count for statistics.
struct ProgressQuery {
  games::GameId game_id{};
  std::string car_key;
  std::string track_key;
  std::optional<int64_t> from_ms;  // Bounds on the session's start, both inclusive.
  std::optional<int64_t> to_ms;
};
JSON_RECORD(ProgressQuery, (game_id, car_key, track_key, from_ms, to_ms))

struct SessionProgress {
  std::string session_id;
  int64_t started_ms = 0;
  std::string title;
  uint32_t total_laps = 0;
  uint32_t eligible_laps = 0;  // Valid, and timed by the game.
  uint32_t estimated_laps = 0;
  uint32_t invalid_laps = 0;
  LapTimeFigures figures;  // Of all the eligible laps.
  std::optional<double> valid_percent;
};
JSON_RECORD(SessionProgress,
            (session_id, started_ms, title, total_laps, eligible_laps, estimated_laps, invalid_laps,
             figures, valid_percent),
            flattened("figures"))

namespace progress {

struct MatchingSession {
  std::string id;
  int64_t started_ms = 0;
  std::string title;
};

// The sessions that the query selects and that have laps, oldest first: all of them, or only the
// `newest` ones.
StoreResult<std::vector<MatchingSession>> matching_sessions(
    Store& store, const ProgressQuery& query, std::optional<int64_t> newest = std::nullopt);

// One entry for each matching session. Fails with `invalid_query` when a key is empty.
StoreResult<std::vector<SessionProgress>> query_progress(Store& store, const ProgressQuery& query);

}  // namespace progress
}  // namespace corvane::storage
