#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "storage/setup.h"
#include "storage/store.h"

// The user's saved setups, and which of them they ran in a session. Every change is all or nothing,
// and nothing is stored that would not read back.
namespace corvane::storage {

inline constexpr size_t max_library_setups = 500;

struct SetupDraft {
  std::string session_id;  // An own session, which gives the game, the car and the layout.
  std::string name;
  std::string notes;
  bool track_specific = false;
  std::vector<SetupParameter> parameters;
};
JSON_RECORD(SetupDraft, (session_id, name, notes, track_specific, parameters))

struct SetupPatch {
  std::string id;
  std::string name;
  std::string notes;
};
JSON_RECORD(SetupPatch, (id, name, notes))

namespace setups {

// Trims the name, the keys and the units, and sorts the parameters by key.
StoreResult<SavedSetup> add_setup(Store& store, SetupDraft draft);

// Fails with `no_rows` for an unknown id.
StoreResult<SavedSetup> update_setup(Store& store, const SetupPatch& patch);

StoreStatus delete_setup(Store& store, std::string_view id);

// Newest first.
StoreResult<std::vector<SavedSetup>> list_setups(Store& store);

// Attaches a copy of a library setup to an own session that it fits, in place of any other; without
// an id, takes the session's setup away. Returns what the session has now.
StoreResult<std::optional<SessionSetup>> assign_session_setup(
    Store& store, std::string_view session_id, std::optional<std::string_view> setup_id);

// Nothing also for an unknown session.
StoreResult<std::optional<SessionSetup>> session_setup(Store& store, std::string_view session_id);

}  // namespace setups
}  // namespace corvane::storage
