#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "games/context.h"
#include "storage/sessions.h"
#include "storage/store.h"

namespace corvane::storage {

// The user's edit of a session. What is absent stays as it is. Texts lose their control characters
// other than line feeds and are cut to length.
struct SessionPatch {
  std::optional<std::string> title;
  std::optional<std::string> notes;
  std::optional<bool> favorite;
  std::optional<bool> excluded_from_stats;

  // The rest changes the context, which decides what the session's laps are compared with.

  // Takes game, car and track from that session, whatever the next three say.
  std::optional<std::string> context_session_id;
  std::optional<games::GameId> game_id;
  std::optional<std::string> car_name;
  std::optional<std::string> track_name;
  std::optional<games::SessionType> session_type;
};
JSON_RECORD(SessionPatch, (title, notes, favorite, excluded_from_stats, context_session_id, game_id,
                           car_name, track_name, session_type))

// Applies the whole patch or none of it, and returns the edited session. An edited context has the
// origin "manual", which later captures and imports respect; an open session's cannot be edited.
StoreResult<StoredSession> update_session_meta(Store& store, std::string_view session_id,
                                               const SessionPatch& patch);

}  // namespace corvane::storage
