/*
 * Writes a live session's row from its start to its close, and the laps driven in between.
 * Repeated writes are absorbed by upserts, whose conflict clauses decide column by column whether
 * the stored or the incoming value stays. Sizes of recordings are read from the file system and
 * may be absent, which most writers here treat as a reason to keep what is stored. `store_lap` is
 * the only one that opens a transaction, because it changes several tables that must agree.
 */
#include "storage/live_session.h"

#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "analysis/trace_blob.h"
#include "base/clock.h"
#include "base/numbers.h"
#include "storage/laps.h"
#include "storage/ranking_outbox.h"
#include "storage/sample_blob.h"
#include "storage/sessions.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

// Uses the overload that reports through an error code, so a missing file gives nullopt instead of
// an exception.
std::optional<uintmax_t> size_of_file(const std::filesystem::path& file) {
  std::error_code error;
  const uintmax_t size = std::filesystem::file_size(file, error);
  return error ? std::nullopt : std::optional(size);
}

// Nullopt stands both for a session without a recording path and for a file that cannot be
// examined; only a failed lookup is an error.
StoreResult<std::optional<uintmax_t>> recording_size_of(Store& store, std::string_view session_id) {
  const auto path = TRY(find_recording_path(store, session_id));
  return path ? size_of_file(*path) : std::nullopt;
}

// The time is compared exactly, without the tolerance that `find_lap` allows. The fallback id is
// built from number and time alone, so storing the same lap again gives the same id and updates
// its row: lap 4 at 83456 ms is "legacy:4:83456" each time.
StoreResult<std::string> resolve_lap_id(Store& store, std::string_view session_id,
                                        const session::LapSummary& lap) {
  if (!lap.lap_id.empty()) {
    return lap.lap_id;
  }
  const auto stored_id = TRY(store.find_value<std::string>(
      "SELECT lap_id FROM stored_laps WHERE session_id = ?1 AND lap = ?2 AND time_ms = ?3",
      session_id, lap.number, lap.time_ms));
  return stored_id.value_or(fmt::format("legacy:{}:{}", lap.number, format_decimal(lap.time_ms)));
}

}  // namespace

StoreStatus mark_interrupted_sessions(Store& store) {
  // A session may have no recorded activity yet, since `upsert_session` does not set any; it then
  // ends when it started.
  return store.execute(R"sql(
      UPDATE sessions SET status = 'interrupted', ended_ms = COALESCE(last_activity_ms, started_ms)
      WHERE source = 'live' AND status = 'open')sql");
}

StoreResult<bool> ensure_session_row(Store& store, std::string_view session_id) {
  TRY(store.execute(R"sql(
      INSERT INTO sessions (id, started_ms, last_activity_ms, source) VALUES (?1, ?2, ?2, 'live')
      ON CONFLICT (id) DO NOTHING)sql",
                    session_id, now_ms()));
  // The count belongs to the latest statement, so it must be read before another one runs. It is 0
  // when the conflict clause skipped the insert.
  return store.changed_rows() > 0;
}

StoreStatus upsert_session(Store& store, std::string_view session_id,
                           const SessionIdentity& identity) {
  // Binds by position, so the names must follow the order of the members in `SessionIdentity`.
  // Swapping the two strings would still compile.
  const auto& [car_code, car_name, category, track_name, started_ms] = identity;
  // In the conflict clause a bare column is the stored value and `excluded` the incoming one. The
  // start time is not updated, so the first one stays. A context of '{}' counts as not yet set:
  // the first identity fills it, and a later change of car leaves it alone.
  return store.execute(R"sql(
      INSERT INTO sessions (id, started_ms, car_code, car_name, category, track_name, context,
                            source)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 'live')
      ON CONFLICT (id) DO UPDATE SET
        car_code = excluded.car_code,
        car_name = excluded.car_name,
        category = COALESCE(excluded.category, category),
        track_name = excluded.track_name,
        context = CASE WHEN context = '{}' THEN excluded.context ELSE context END)sql",
                       session_id, started_ms > 0 ? started_ms : now_ms(), car_code, car_name,
                       category, track_name,
                       games::resolve_context(car_code, car_name, category, track_name));
}

StoreStatus update_session_context(Store& store, std::string_view session_id,
                                   const games::SessionContext& context) {
  // The captured context is replaced every time, even when a manual one stays in effect. A context
  // without an origin yields NULL, which falls through to ELSE and is replaced.
  return store.execute(R"sql(
      UPDATE sessions SET
        captured_context = ?2,
        context = CASE json_extract(context, '$.contextOrigin') WHEN 'manual' THEN context
                  ELSE ?2 END
      WHERE id = ?1)sql",
                       session_id, context);
}

StoreStatus set_session_track_name(Store& store, std::string_view session_id,
                                   std::string_view track_name) {
  return store.execute("UPDATE sessions SET track_name = ?2 WHERE id = ?1", session_id, track_name);
}

StoreStatus set_recording(Store& store, std::string_view session_id, std::string_view path) {
  // Unlike the two functions below, this writes NULL when the file cannot be examined: the size
  // stored before may belong to another recording.
  return store.execute(
      "UPDATE sessions SET recording_path = ?2, recording_bytes = ?3 WHERE id = ?1", session_id,
      path, size_of_file(path));
}

StoreStatus set_recording_bytes(Store& store, std::string_view session_id) {
  const auto size = TRY(recording_size_of(store, session_id));
  if (!size) {
    return {};
  }
  return store.execute("UPDATE sessions SET recording_bytes = ?2 WHERE id = ?1", session_id, size);
}

StoreStatus close_session(Store& store, std::string_view session_id) {
  const auto recording_size = TRY(recording_size_of(store, session_id));
  // One clock reading serves as both end and last activity. If the file is already gone, COALESCE
  // keeps the size that was last stored.
  return store.execute(R"sql(
      UPDATE sessions SET ended_ms = ?2, last_activity_ms = ?2, status = 'closed',
                          recording_bytes = COALESCE(?3, recording_bytes)
      WHERE id = ?1)sql",
                       session_id, now_ms(), recording_size);
}

StoreStatus store_lap(Store& store, std::string_view session_id, session::LapSummary lap,
                      int64_t completed_ms, const LapTelemetry& telemetry) {
  // Compressing is the slow part, so it is done before the write lock is taken.
  std::optional<Bytes> samples;
  std::optional<Bytes> trace;
  std::optional<int64_t> trace_points;
  std::optional<int64_t> trace_bytes;
  std::optional<std::string> analysis;
  if (telemetry.samples) {
    samples = encode_lap_samples(*telemetry.samples);
  }
  if (telemetry.trace != nullptr) {
    trace = analysis::encode_trace_blob(*telemetry.trace);
    // Count and length are taken from the very trace being stored, so `list_lap_analyses` can
    // later compare them with the blob without decoding it.
    trace_points = static_cast<int64_t>(analysis::encoded_trace_points(*telemetry.trace));
    trace_bytes = std::ssize(*trace);
  }
  if (telemetry.analysis != nullptr) {
    analysis = json::write(*telemetry.analysis);
  }

  // The id is looked up under the write lock, so no other writer can add or remove the matching
  // lap before the insert. A failure in any step below returns before the commit, and nothing of
  // the lap is kept.
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  lap.lap_id = TRY(resolve_lap_id(store, session_id, lap));
  // Telemetry that was left out arrives as NULL, and COALESCE keeps the stored blob. The stamp
  // follows the trace instead of its own values, so that it always describes the blob that ends up
  // in the row.
  TRY(store.execute(R"sql(
      INSERT INTO stored_laps (session_id, lap_id, lap, time_ms, valid, data, samples, trace,
                               analysis, trace_points, trace_bytes)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)
      ON CONFLICT (session_id, lap_id) DO UPDATE SET
        time_ms = excluded.time_ms,
        valid = excluded.valid,
        data = excluded.data,
        samples = COALESCE(excluded.samples, samples),
        trace = COALESCE(excluded.trace, trace),
        trace_points = CASE WHEN excluded.trace IS NULL THEN trace_points
                            ELSE excluded.trace_points END,
        trace_bytes = CASE WHEN excluded.trace IS NULL THEN trace_bytes
                           ELSE excluded.trace_bytes END,
        analysis = COALESCE(excluded.analysis, analysis))sql",
                    session_id, lap.lap_id, lap.number, lap.time_ms, lap.valid, lap, samples, trace,
                    analysis, trace_points, trace_bytes));
  // Must follow the insert, because it recomputes the session's count and best time from the
  // stored laps.
  TRY(count_session_laps(store, session_id));
  TRY(store.execute("UPDATE sessions SET last_activity_ms = ?2 WHERE id = ?1", session_id,
                    completed_ms > 0 ? completed_ms : now_ms()));
  // Needs the lap with its resolved id, and runs before the commit so that lap and outbox change
  // together.
  TRY(settle_lap_ranking(store, session_id, lap, completed_ms));
  return transaction.commit();
}

}  // namespace corvane::storage
