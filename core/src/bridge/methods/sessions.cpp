/*
 * Answers requests about recorded sessions: listing, querying, editing, deleting, race history and
 * progress. Each handler turns the parameters of its `Call` into storage arguments, borrows the
 * store, makes the storage call and returns the result as JSON, and `TRY` ends it early with the
 * error of a step that failed. Parameters that can be refused are read before the store is opened,
 * so a bad request never borrows it. The table near the end binds request names to handlers and
 * policies, and `session_methods` is the one name here that other code can link to.
 */
#include "storage/sessions.h"

#include "base/clock.h"
#include "base/numbers.h"
#include "bridge/method.h"
#include "storage/corner_progress.h"
#include "storage/history.h"
#include "storage/maintenance.h"
#include "storage/progress.h"
#include "storage/race_history.h"
#include "storage/session_edit.h"
#include "storage/stints.h"

namespace corvane::bridge {
namespace {

constexpr uint32_t default_retention_days = 30;
constexpr uint32_t default_race_events = 100;
// A little more than a session's object in the list takes (about 560 bytes without notes, 650 in a
// history with titles and notes), and an entry of the catalogue (about 320), so that a reply's text
// is sized once: past its room, the text would double, and every page of it be touched anew.
constexpr size_t listed_session_bytes = 720;
constexpr size_t catalog_entry_bytes = 360;

// An array written as its rows are read: 5,000 sessions held as records would be copied and freed
// again.
Reply rows_as_read(storage::Store& store, int64_t rows, size_t bytes_each,
                   storage::StoreStatus (*write)(storage::Store&, json::Writer&)) {
  json::Writer writer;
  // The count only sizes the buffer: 5,000 sessions at 720 bytes reserve 3,600,000 bytes. It comes
  // from a separate call before the rows are read, so a count that is off costs memory or a
  // regrowth, not a wrong reply.
  writer.reserve(saturate<size_t>(rows) * bytes_each);
  // Must be set before `write` runs. The finished text is handed on raw, with no later step here
  // that could put the members in order of their names, as the dispatcher sends them.
  writer.write_records_by_name();
  TRY(write(store, writer));
  return json::take_raw(writer);
}

Reply list_sessions(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return rows_as_read(*store, TRY(storage::count_sessions(*store)), listed_session_bytes,
                      storage::write_sessions);
}

Reply query_sessions(const Call& call) {
  const auto query = TRY(json::from_value<storage::SessionQuery>(call.params));
  storage::LentStore store = TRY(call.open_store());
  return sorted_reply(storage::history::query_sessions(*store, query));
}

Reply session_catalog(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return rows_as_read(*store, TRY(storage::count_catalog_entries(*store)), catalog_entry_bytes,
                      storage::write_catalog);
}

Reply session_metadata(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  // An absent or non-text "sessionId" reaches storage as an empty text. It is not refused here,
  // unlike in `session_race_history`, which goes through `required_text`.
  return sorted_reply(storage::get_session(*store, string_param(call.params, "sessionId")));
}

Reply update_session_metadata(const Call& call) {
  // Without a "patch" member this is a default `SessionPatch`, and the update still goes to
  // storage. A null member does count as present and has to pass `from_value`.
  const auto patch = TRY(record_param<storage::SessionPatch>(call.params, "patch"));
  storage::LentStore store = TRY(call.open_store());
  return sorted_reply(
      storage::update_session_meta(*store, string_param(call.params, "sessionId"), patch));
}

Reply delete_session(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return sorted_reply(storage::delete_session(*store, string_param(call.params, "id")));
}

Reply apply_retention(const Call& call) {
  // Days that are absent or cannot be read as an unsigned number become 30, while an explicit 0 is
  // passed on as 0. The value is read as 64 bits and saturated below, because a plain cast would
  // turn 4294967296 into 0 days.
  const uint64_t days = call.params["days"].as_uint64().value_or(default_retention_days);
  storage::LentStore store = TRY(call.open_store());
  return sorted_reply(
      storage::apply_retention(*store, saturate<uint32_t>(days),
                               {.now_ms = now_ms(), .program_started_ms = program_started_ms()}));
}

Reply session_stints(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  const std::string session_id = string_param(call.params, "sessionId");
  // A session that does not exist gets an empty `SessionStints`, not an error, so the page
  // receives the same shape either way. A failure of the lookup itself still leaves through `TRY`.
  if (!TRY(storage::get_session(*store, session_id))) {
    return sorted_reply(storage::SessionStints{});
  }
  return sorted_reply(storage::stints::session_stints(*store, session_id));
}

// Only an absent "limit" means 100. One that is present but not an unsigned number is read as 0,
// which falls below the lower bound, so a text and a 0 end in the same error.
Result<uint32_t> race_event_limit(const json::Value& params) {
  if (!params.find("limit")) {
    return default_race_events;
  }
  const uint64_t limit = params["limit"].as_uint64().value_or(0);
  if (limit < 1 || limit > storage::max_race_history_events) {
    return fail("limit must be an integer between 1 and {}", storage::max_race_history_events);
  }
  return static_cast<uint32_t>(limit);
}

// Stored standings leave out a position that the game did not give; this reply names every member.
void name_absent_positions(json::Value& history) {
  // The observation or its standings may be missing, and then the history is left as it is. The
  // pointers lead into `history` itself, so the members set below end up in the reply.
  json::Value* const observation = history.find("observation");
  json::Value* const standings = observation ? observation->find("standings") : nullptr;
  if (!standings || !standings->as_array()) {
    return;
  }
  for (json::Value& standing : *standings->as_array()) {
    for (const std::string_view name : {"lapFraction", "x", "z"}) {
      // Only a missing member is filled in. A standing with just "x": 0 keeps that 0 and gains
      // "lapFraction" and "z" as null, so the page can tell a position of zero from an unknown
      // one.
      if (!standing.find(name)) {
        standing.set(name, nullptr);
      }
    }
  }
}

Reply session_race_history(const Call& call) {
  const std::string session_id = TRY(required_text(call.params, "sessionId"));
  const uint32_t limit = TRY(race_event_limit(call.params));
  storage::LentStore store = TRY(call.open_store());
  // Turned into a `json::Value` instead of being written directly, because the standings still
  // have to be edited. The edit must come before `sorted_reply`, which produces the text and puts
  // the added nulls in their place by name.
  json::Value history =
      json::to_value(TRY(storage::session_events_and_observation(*store, session_id, limit)));
  name_absent_positions(history);
  return sorted_reply(history);
}

Reply session_progress(const Call& call) {
  const auto query = TRY(json::from_value<storage::ProgressQuery>(call.params));
  storage::LentStore store = TRY(call.open_store());
  return json::object("sessions", TRY(storage::progress::query_progress(*store, query)));
}

Reply corner_progress(const Call& call) {
  const auto query = TRY(json::from_value<storage::ProgressQuery>(call.params));
  storage::LentStore store = TRY(call.open_store());
  return sorted_reply(storage::corner_progress::query(*store, query));
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

// A row holds the request name, its handler and the three policy values that the `using enum`
// lines above let it name without a prefix. Editing and deleting a session are `refused`, the
// reading methods are `forwarded`, and retention alone is `local`. A new handler cannot be reached
// through this group until it has a row.
constexpr auto methods = std::to_array<Method>({
    {"list_sessions", list_sessions, forwarded, denied, reads},
    {"query_sessions", query_sessions, forwarded, denied, reads},
    {"session_catalog", session_catalog, forwarded, denied, reads},
    {"session_metadata", session_metadata, forwarded, denied, reads},
    {"update_session_metadata", update_session_metadata, refused, denied, reads},
    {"delete_session", delete_session, refused, denied, reads},
    {"apply_retention", apply_retention, local, denied, reads},
    {"session_stints", session_stints, forwarded, denied, reads},
    {"session_race_history", session_race_history, forwarded, denied, reads},
    {"session_progress", session_progress, forwarded, denied, reads},
    {"corner_progress", corner_progress, forwarded, denied, reads},
});

}  // namespace

// `constinit` makes the build fail if the group would need code at start-up, so static
// initialisers in other files can read it whatever order they run in.
constinit const MethodGroup session_methods = methods;

}  // namespace corvane::bridge
