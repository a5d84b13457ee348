/*
 * Summarises how lap times developed over the sessions that match one game, car and track. The
 * matching sessions are selected first, then the laps of each are counted and their eligible times
 * turned into figures. `query_progress` does both in one read transaction, so a session cannot
 * lose its laps between the two steps.
 */
#include "storage/progress.h"

#include <algorithm>

#include "storage/sqlite/transaction.h"

namespace corvane::storage::progress {
namespace {

StoreResult<MatchingSession> read_matching_session(const sqlite::Statement& row) {
  MatchingSession session;
  TRY(row.scan(session.id, session.started_ms, session.title));
  return session;
}

// Only as much of a summary as judging its time takes.
StoreResult<session::LapSummary> read_lap_timing(const sqlite::Statement& row) {
  session::LapSummary lap;
  TRY(row.scan(lap.time_ms, lap.valid, lap.estimated, lap.invalid_reason));
  return lap;
}

StoreResult<SessionProgress> progress_of(Store& store, const MatchingSession& session) {
  // A summary that does not say whether its time is estimated counts as estimated, so a missing
  // key never makes a lap look officially timed.
  auto rows = TRY(store.query(R"sql(
      SELECT time_ms, valid, COALESCE(json_extract(data, '$.estimated'), 1),
             json_extract(data, '$.invalidReason')
      FROM stored_laps WHERE session_id = ?1 ORDER BY rowid)sql",
                              session.id));
  const auto laps = TRY(rows.read_all(read_lap_timing));

  SessionProgress progress{session.id, session.started_ms, session.title};
  std::vector<double> eligible_times;
  // The counts overlap: an estimated lap that is also invalid adds to both.
  for (const auto& lap : laps) {
    ++progress.total_laps;
    progress.invalid_laps += lap.valid ? 0 : 1;
    progress.estimated_laps += lap.estimated ? 1 : 0;
    if (is_official_valid_lap(lap)) {
      ++progress.eligible_laps;
      eligible_times.push_back(lap.time_ms);
    }
  }
  progress.figures = lap_time_figures(eligible_times);
  // The division needs at least one lap, which `matching_sessions` ensures by skipping sessions
  // without any. Estimated laps still count as valid here: 4 laps with 1 invalid give 3 * 100.0 /
  // 4 = 75.
  progress.valid_percent =
      (progress.total_laps - progress.invalid_laps) * 100.0 / progress.total_laps;
  return progress;
}

}  // namespace

StoreResult<std::vector<MatchingSession>> matching_sessions(Store& store,
                                                            const ProgressQuery& query,
                                                            std::optional<int64_t> newest) {
  // Sorting newest first makes the limit keep the latest sessions, and the id settles equal start
  // times. A missing bound is bound as NULL and switches its condition off; a limit of -1 means no
  // limit in SQLite.
  auto rows = TRY(store.query(R"sql(
      SELECT id, started_ms, title FROM sessions s
      WHERE json_extract(context, '$.gameId') = ?1 AND json_extract(context, '$.carKey') = ?2
        AND json_extract(context, '$.trackKey') = ?3
        AND source = 'live' AND driver IS NULL AND excluded_from_stats = 0
        AND (?4 IS NULL OR started_ms >= ?4) AND (?5 IS NULL OR started_ms <= ?5)
        AND EXISTS (SELECT 1 FROM stored_laps l WHERE l.session_id = s.id)
      ORDER BY started_ms DESC, id DESC LIMIT ?6)sql",
                              query.game_id, query.car_key, query.track_key, query.from_ms,
                              query.to_ms, newest.value_or(-1)));
  auto sessions = TRY(rows.read_all(read_matching_session));
  // Restores the oldest-first order promised to callers, after the limit has been applied.
  std::ranges::reverse(sessions);
  return sessions;
}

StoreResult<std::vector<SessionProgress>> query_progress(Store& store, const ProgressQuery& query) {
  if (query.car_key.empty() || query.track_key.empty()) {
    return fail(invalid_query);
  }
  // The transaction starts here because `matching_sessions` opens none of its own.
  auto transaction = TRY(sqlite::Transaction::begin_read(store));
  const auto sessions = TRY(matching_sessions(store, query));
  std::vector<SessionProgress> entries;
  for (const MatchingSession& session : sessions) {
    entries.push_back(TRY(progress_of(store, session)));
  }
  TRY(transaction.commit());
  return entries;
}

}  // namespace corvane::storage::progress
