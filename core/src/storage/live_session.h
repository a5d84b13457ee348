#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/lap_analysis.h"
#include "analysis/lap_sample.h"
#include "analysis/trace.h"
#include "games/context.h"
#include "session/lap_summary.h"
#include "storage/store.h"

// What the storage thread writes while a session is driven. Every write is keyed by ids, so
// repeating one after a failure duplicates nothing, and one that finds no session changes nothing.
namespace corvane::storage {

// Live sessions that an earlier run left open become "interrupted", ending at their last activity.
// Only the storage thread may call this, before its first write: merely opening a store must not
// end the session being driven.
StoreStatus mark_interrupted_sessions(Store& store);

// Gives a session that has no row a minimal one, and tells whether it had to.
StoreResult<bool> ensure_session_row(Store& store, std::string_view session_id);

struct SessionIdentity {
  int32_t car_code = 0;
  std::string car_name;
  std::optional<std::string> category;
  std::string track_name;
  // When it was driven, which may be long before a journaled write reaches the store; 0 for now.
  int64_t started_ms = 0;
};

// Starts a live session, or updates its car and track; an absent category keeps the stored one.
// Until a context is captured, the session has the one that its identity implies.
StoreStatus upsert_session(Store& store, std::string_view session_id,
                           const SessionIdentity& identity);

// Records the context that the game reported. It also takes effect unless the user has set one.
StoreStatus update_session_context(Store& store, std::string_view session_id,
                                   const games::SessionContext& context);

StoreStatus set_session_track_name(Store& store, std::string_view session_id,
                                   std::string_view track_name);

// Links a recording to the session, with its size if the file can be examined.
StoreStatus set_recording(Store& store, std::string_view session_id, std::string_view path);

// Refreshes the size of the session's recording; keeps it when the file cannot be examined.
StoreStatus set_recording_bytes(Store& store, std::string_view session_id);

StoreStatus close_session(Store& store, std::string_view session_id);

// What may come with a finished lap. Whatever is left out keeps its stored value.
struct LapTelemetry {
  std::optional<std::span<const analysis::LapSample>> samples;
  const analysis::LapTrace* trace = nullptr;
  const analysis::LapAnalysis* analysis = nullptr;
};

// Stores a finished lap and settles its place in the ranking outbox, all or nothing. The session
// must have a row. A summary without an id replaces the session's lap of the same number and time,
// or else gets a "legacy:" id.
StoreStatus store_lap(Store& store, std::string_view session_id, session::LapSummary lap,
                      int64_t completed_ms, const LapTelemetry& telemetry = {});

}  // namespace corvane::storage
