#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "base/json/writer.h"
#include "games/context.h"
#include "storage/store.h"

// Reading stored sessions. A row that does not read fails the whole call; no list is partial.
namespace corvane::storage {

// A stored session, its context held as `Context`: the record read from the store, or, for a list
// written as it is read, the stored text's members (see `write_sessions`), its texts then held as
// views of the row.
template <typename Context, typename Text = std::string>
struct SessionColumns {
  Text id;
  int64_t started_ms = 0;
  std::optional<int64_t> ended_ms;
  int32_t car_code = 0;
  Text car_name;
  std::optional<Text> category;  // GT7's car category, or another game's short name.
  Text track_name;
  Text source;  // "live" or "imported".
  std::optional<Text> recording_path;
  int64_t laps = 0;
  std::optional<double> best_lap_ms;  // Of the valid laps.
  std::optional<Text> driver;         // Only imported sessions have one.
  std::optional<int64_t> last_activity_ms;
  Text status;      // "open", "closed" or "interrupted".
  Context context;  // As captured, unless the user has edited it.
  Text title;
  Text notes;
  bool favorite = false;
  bool excluded_from_stats = false;
  std::optional<int64_t> recording_bytes;

  // Driven by the user, on this computer.
  bool is_own() const { return source == "live" && !driver; }
};
using StoredSession = SessionColumns<games::SessionContext>;
JSON_RECORD(StoredSession,
            (id, started_ms, ended_ms, car_code, car_name, category, track_name, source,
             recording_path, laps, best_lap_ms, driver, last_activity_ms, status, context, title,
             notes, favorite, excluded_from_stats, recording_bytes),
            flattened("context"))

// One combination of game, car and track, as its representative session names it.
template <typename Context, typename Text = std::string>
struct CatalogColumns {
  Text id;
  Text car_name;
  Text track_name;
  Context context;
  bool own = false;
};
using SessionCatalogEntry = CatalogColumns<games::SessionContext>;
JSON_RECORD(SessionCatalogEntry, (id, car_name, track_name, context, own), flattened("context"))

StoreResult<std::optional<StoredSession>> get_session(Store& store, std::string_view session_id);

// Fails with "session not found" for an unknown id.
StoreResult<StoredSession> require_session(Store& store, std::string_view session_id);

// Every session, newest first, as an array into `writer`, each as it writes a StoredSession,
// without holding them: a context stored as the writer gives it is written from its text as it
// stands, any other is read first.
StoreStatus write_sessions(Store& store, json::Writer& writer);

// Read from the totals that the store keeps with its sessions: the same cost at every size.
StoreResult<int64_t> count_sessions(Store& store);

// Every combination of game, car and track once, represented by the user's own newest session of
// it, or else by the newest. Own ones come first, then newest first.
StoreResult<std::vector<SessionCatalogEntry>> session_catalog(Store& store);

// The entries of `session_catalog`, in its order, each given to `visit` as it is read. A row that
// does not read ends the walk with its error.
StoreStatus for_each_catalog_entry(Store& store,
                                   const std::function<void(const SessionCatalogEntry&)>& visit);

// The entries of `session_catalog` as an array into `writer`, as `write_sessions` writes sessions.
StoreStatus write_catalog(Store& store, json::Writer& writer);

StoreResult<int64_t> count_catalog_entries(Store& store);

// The bytes of the recordings kept with the sessions, each recording once at the largest size that
// a session sharing it saw; sessions without a size count nothing. Read from the store's totals,
// like `count_sessions`. What cannot be read counts as 0.
int64_t recordings_bytes(Store& store);

// The context that the game reported, whatever the user has made of it since. Fails with
// `no_rows` for an unknown session.
StoreResult<games::SessionContext> read_captured_context(Store& store, std::string_view session_id);

StoreResult<std::optional<std::string>> find_recording_path(Store& store,
                                                            std::string_view session_id);

// Whether an id from a request is worth looking up: not blank, and not absurdly long.
bool is_plausible_session_id(std::string_view id);

// Whether the context has a game, and car and track keys that are not blank.
bool names_game_car_and_track(const games::SessionContext& context);

bool same_game_car_and_track(const games::SessionContext& a, const games::SessionContext& b);

// The SELECT over `sessions s` that `read_session_row` reads, followed by `clauses`.
std::string session_query(std::string_view clauses);
StoreResult<StoredSession> read_session_row(const sqlite::Statement& row);
// Into a record read before, whatever it held.
StoreStatus scan_session_row(const sqlite::Statement& row, StoredSession& session);

}  // namespace corvane::storage
