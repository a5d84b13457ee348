/*
 * Stores a session file's session and laps in one write transaction. The origin leads to an
 * earlier import, whose session id is reused; otherwise a new id is made. The session row is
 * written first, then its context, then the laps, which are named by LapNamer, inserted or
 * updated, and cleared of those the file no longer has. A failure on the way returns before the
 * commit, so a half-finished import is not kept.
 */
#include "storage/import.h"

#include <algorithm>
#include <set>
#include <vector>

#include <fmt/format.h>

#include "base/uuid.h"
#include "storage/laps.h"
#include "storage/live_session.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

// What is needed of a stored lap to recognise it in a file whose laps carry no ids.
struct EarlierLap {
  std::string id;
  int32_t number = 0;
  double time_ms = 0;
};

StoreResult<EarlierLap> read_earlier_lap(const sqlite::Statement& row) {
  EarlierLap lap;
  // The order must match the columns selected in replace_laps: lap_id, lap, time_ms.
  TRY(row.scan(lap.id, lap.number, lap.time_ms));
  return lap;
}

// Chooses ids that stay the same from one import of a file to the next.
class LapNamer {
 public:
  LapNamer(std::vector<EarlierLap> earlier_laps, std::span<const ImportedLap> file_laps)
      : unmatched_(std::move(earlier_laps)) {
    // Reads the member, as the parameter has been moved from. Ids of the file's laps are reserved
    // as well, so a generated id cannot clash with a lap that comes later in the file.
    for (const EarlierLap& lap : unmatched_) {
      taken_.insert(lap.id);
    }
    for (const ImportedLap& imported : file_laps) {
      taken_.insert(imported.lap.summary.lap_id);
    }
  }

  std::string id_for(const session::LapSummary& lap, size_t index) {
    if (!lap.lap_id.empty()) {
      return lap.lap_id;
    }
    // The time must be exactly equal; a lap whose time changed counts as new. A match is used up,
    // so two earlier laps with the same number and time go to two laps of the file in turn.
    const auto match = std::ranges::find_if(unmatched_, [&](const EarlierLap& earlier) {
      return earlier.number == lap.number && earlier.time_ms == lap.time_ms;
    });
    if (match != unmatched_.end()) {
      std::string id = std::move(match->id);
      unmatched_.erase(match);
      return id;
    }
    std::string id = fmt::format("import:{}", index);
    // Index 2 gives import:2, or import:2:1 when that is taken. This happens when a lap imported
    // as import:2 returns with another time: the old id is still reserved, and replace_laps
    // deletes the old row afterwards unless the file uses its id.
    for (int attempt = 1; !taken_.insert(id).second; ++attempt) {
      id = fmt::format("import:{}:{}", index, attempt);
    }
    return id;
  }

 private:
  std::vector<EarlierLap> unmatched_;
  std::set<std::string> taken_;
};

StoreStatus write_session(Store& store, std::string_view session_id, const StoredSession& session,
                          std::string_view driver, std::string_view origin) {
  // On a repeated import, columns not named in the update, such as driver, status and
  // last_activity_ms, stay as they are. The bare context is that of the existing row, so this must
  // run before update_session_context: car and track names survive when that context is marked
  // manual.
  TRY(store.execute(R"sql(
      INSERT INTO sessions (id, started_ms, ended_ms, last_activity_ms, car_code, car_name,
                            category, track_name, driver, origin, source, status)
      VALUES (?1, ?2, ?3, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 'imported', 'closed')
      ON CONFLICT (id) DO UPDATE SET
        started_ms = excluded.started_ms,
        ended_ms = excluded.ended_ms,
        car_code = excluded.car_code,
        category = excluded.category,
        car_name = CASE json_extract(context, '$.contextOrigin') WHEN 'manual' THEN car_name
                   ELSE excluded.car_name END,
        track_name = CASE json_extract(context, '$.contextOrigin') WHEN 'manual' THEN track_name
                     ELSE excluded.track_name END)sql",
                    session_id, session.started_ms, session.ended_ms, session.car_code,
                    session.car_name, session.category, session.track_name, driver, origin));
  return update_session_context(store, session_id, session.context);
}

StoreStatus replace_laps(Store& store, std::string_view session_id,
                         std::span<const ImportedLap> laps) {
  // The rowid order makes the choice between earlier laps with equal number and time repeatable.
  auto rows = TRY(store.query(
      "SELECT lap_id, lap, time_ms FROM stored_laps WHERE session_id = ?1 ORDER BY rowid",
      session_id));
  const std::vector<EarlierLap> earlier_laps = TRY(rows.read_all(read_earlier_lap));

  // Updating a lap in place keeps the saved reference that points to it.
  auto upsert = TRY(store.prepare(R"sql(
      INSERT INTO stored_laps (session_id, lap_id, lap, time_ms, valid, data, samples, trace,
                               analysis, trace_points, trace_bytes)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)
      ON CONFLICT (session_id, lap_id) DO UPDATE SET
        lap = ?3, time_ms = ?4, valid = ?5, data = ?6, samples = ?7, trace = ?8,
        analysis = ?9, trace_points = ?10, trace_bytes = ?11)sql"));
  LapNamer namer(earlier_laps, laps);
  std::set<std::string> written_ids;
  for (size_t index = 0; index < laps.size(); ++index) {
    const auto& [lap, analysis] = laps[index];
    // A copy, so that the chosen id also goes into the stored summary while the caller's laps stay
    // untouched.
    session::LapSummary summary = lap.summary;
    summary.lap_id = namer.id_for(summary, index);
    // Without this check the upsert would silently overwrite the first of two laps with the same
    // id.
    if (!written_ids.insert(summary.lap_id).second) {
      return fail(repeated_lap_id);
    }
    const TraceStamp stamp = stamp_trace(lap.trace);
    TRY(upsert.execute(session_id, summary.lap_id, summary.number, summary.time_ms, summary.valid,
                       summary, lap.samples, lap.trace, analysis, stamp.points, stamp.bytes));
  }

  // With lap1 and lap2 stored and only lap1 in the file, lap2 goes. A file without laps removes
  // all earlier ones.
  for (const EarlierLap& lap : earlier_laps) {
    if (!written_ids.contains(lap.id)) {
      TRY(store.execute("DELETE FROM stored_laps WHERE session_id = ?1 AND lap_id = ?2", session_id,
                        lap.id));
    }
  }
  // Comes after the last insert and delete, so that it sees the final set of laps.
  return count_session_laps(store, session_id);
}

}  // namespace

StoreResult<std::string> import_session_file(Store& store, const StoredSession& session,
                                             std::string_view driver, std::string_view origin,
                                             std::span<const ImportedLap> laps) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  // Looked up inside the write transaction, so the answer still holds when the rows are written. A
  // session with the same origin but another source is not taken over.
  const auto earlier_import = TRY(store.find_value<std::string>(
      "SELECT id FROM sessions WHERE origin = ?1 AND source = 'imported'", origin));
  std::string session_id = earlier_import ? *earlier_import : new_uuid();
  TRY(write_session(store, session_id, session, driver, origin));
  TRY(replace_laps(store, session_id, laps));
  TRY(transaction.commit());
  return session_id;
}

}  // namespace corvane::storage
