#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/describe.h"
#include "games/context.h"
#include "storage/sessions.h"
#include "storage/store.h"

namespace corvane::storage {

struct SessionFilters {
  // A plain substring of title, car, track, notes and driver. Only their ASCII letters are folded.
  std::string search;
  std::optional<games::GameId> game_id;
  std::optional<std::string> car_key;
  std::optional<std::string> track_key;
  std::optional<int64_t> from_ms;  // Bounds on the start, both inclusive.
  std::optional<int64_t> to_ms;
  std::optional<games::SessionType> session_type;
  std::optional<std::string> origin;  // "own", "imported" or "all".
  bool favorites_only = false;
};
JSON_RECORD(SessionFilters,
            (search, game_id, car_key, track_key, from_ms, to_ms, session_type, origin,
             favorites_only),
            defaulted("*"))

struct SessionQuery {
  SessionFilters filters;
  uint32_t offset = 0;
  uint32_t limit = 50;          // Brought within 1 and 100.
  std::string sort = "newest";  // Or "oldest".
};
JSON_RECORD(SessionQuery, (filters, offset, limit, sort), defaulted("*"))

struct SessionPage {
  std::vector<StoredSession> items;
  int64_t total = 0;  // Every matching session, in the same state of the store as the page.
};
JSON_RECORD(SessionPage, (items, total))

namespace history {

// Fails with `invalid_query` for an unknown origin or sort.
StoreResult<SessionPage> query_sessions(Store& store, const SessionQuery& query);

}  // namespace history
}  // namespace corvane::storage
