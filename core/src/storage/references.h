#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "games/context.h"
#include "storage/store.h"

// A saved reference is a named bookmark on a stored lap. A lap has at most one, which goes when the
// lap does. Names are trimmed, and must then have 1 to 120 characters and no control characters.
namespace corvane::storage {

// Everything after `lap_id` is read from the lap and its session as they are now.
struct SavedReference {
  std::string id;
  std::string name;
  int64_t created_ms = 0;
  std::string session_id;
  std::string lap_id;
  int32_t lap = 0;
  double time_ms = 0;
  std::string car_name;
  std::string track_name;
  std::optional<std::string> driver;
  bool has_trace = false;
  games::SessionContext context;
};
JSON_RECORD(SavedReference,
            (id, name, created_ms, session_id, lap_id, lap, time_ms, car_name, track_name, driver,
             has_trace, context),
            flattened("context"))

struct ReferenceFilter {
  std::optional<games::GameId> game_id;
  std::optional<std::string> car_key;
  std::optional<std::string> track_key;
};
JSON_RECORD(ReferenceFilter, (game_id, car_key, track_key))

// Newest first.
StoreResult<std::vector<SavedReference>> list_saved_references(Store& store,
                                                               const ReferenceFilter& filter);

// The lap must be valid, timed by the game, have samples and belong to a session of a known game,
// car and track. Saving a lap again renames its reference.
StoreResult<SavedReference> save_reference(Store& store, std::string_view session_id,
                                           std::string_view lap_id, std::string_view name);

StoreResult<SavedReference> rename_saved_reference(Store& store, std::string_view id,
                                                   std::string_view name);

// Deleting a reference that is already gone succeeds: the page may hold a list older than the
// store.
StoreStatus delete_saved_reference(Store& store, std::string_view id);

}  // namespace corvane::storage
