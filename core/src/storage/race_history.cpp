/*
 * Stores race events and the latest observation for a session, and reads them back. An update is
 * written in one transaction: whether it brings the session's first end is decided before its
 * events go in, and that answer then settles a tie between observations of equal time. Reading
 * uses a transaction too, so the total, the events and the observation describe the same state.
 */
#include "storage/race_history.h"

#include <algorithm>

#include "base/text.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

// Must run before the update's own events are stored, or it would find the very end it asks about
// and answer false.
StoreResult<bool> is_first_session_end(Store& store, std::string_view session_id,
                                       const session::RaceUpdate& update) {
  const bool ends_session = std::ranges::any_of(update.events, [](const auto& event) {
    return event.kind == session::SessionEventKind::session_ended;
  });
  if (!ends_session) {
    return false;
  }
  return store.value<bool>(R"sql(
      SELECT NOT EXISTS (
        SELECT 1 FROM session_events
        WHERE session_id = ?1 AND json_extract(data, '$.kind') = 'sessionEnded'))sql",
                           session_id);
}

StoreStatus store_event(Store& store, std::string_view session_id,
                        const session::SessionEvent& event) {
  if (is_blank(event.id)) {
    return fail(empty_event_id);
  }
  // On a repeated id the event stored first stays as it is, and the statement still succeeds.
  return store.execute(R"sql(
      INSERT INTO session_events (session_id, event_id, at_ms, data) VALUES (?1, ?2, ?3, ?4)
      ON CONFLICT (session_id, event_id) DO NOTHING)sql",
                       session_id, event.id, event.at_ms, event);
}

StoreStatus store_observation(Store& store, std::string_view session_id,
                              const session::RaceObservation& observation, bool wins_ties) {
  // In the update's condition, `data` is the row already stored. An observation older than that
  // row is dropped without an error, even when it comes with the session's end; `wins_ties`
  // matters only when the times are equal.
  return store.execute(R"sql(
      INSERT INTO session_observations (session_id, data) VALUES (?1, ?2)
      ON CONFLICT (session_id) DO UPDATE SET data = ?2
      WHERE CAST(json_extract(data, '$.observedAtMs') AS INTEGER) < ?3
         OR CAST(json_extract(data, '$.observedAtMs') AS INTEGER) = ?3 AND ?4)sql",
                       session_id, normalize_observation(observation), observation.observed_at_ms,
                       wins_ties);
}

}  // namespace

// Works on its own copy, so the caller's observation is unchanged. The observed time is left
// alone, which lets `store_observation` compare with the original's.
session::RaceObservation normalize_observation(session::RaceObservation observation) {
  if (observation.position && !session::is_race_position(*observation.position)) {
    observation.position.reset();
  }
  session::clean_standings(observation.standings);
  observation.is_final = false;
  observation.provenance = session::telemetry_provenance;
  return observation;
}

StoreStatus store_race_update(Store& store, std::string_view session_id,
                              const session::RaceUpdate& update) {
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  const bool first_session_end = TRY(is_first_session_end(store, session_id, update));
  for (const session::SessionEvent& event : update.events) {
    // A failure returns before the commit, so events already inserted by this loop are not kept.
    TRY(store_event(store, session_id, event));
  }
  if (update.observation) {
    TRY(store_observation(store, session_id, *update.observation, first_session_end));
  }
  return transaction.commit();
}

StoreResult<RaceHistory> session_events_and_observation(Store& store, std::string_view session_id,
                                                        uint32_t limit) {
  auto transaction = TRY(sqlite::Transaction::begin_read(store));
  RaceHistory history;
  history.total_events = TRY(store.value<uint64_t>(
      "SELECT COUNT(*) FROM session_events WHERE session_id = ?1", session_id));
  // Descending order makes the limit keep the latest events, and the reversal below puts them
  // oldest first. Among equal times the row id preserves the order of insertion. A limit of 0
  // becomes 1, and 10000 becomes 500.
  history.events = TRY(store.values<session::SessionEvent>(
      R"sql(
      SELECT data FROM session_events WHERE session_id = ?1
      ORDER BY at_ms DESC, rowid DESC LIMIT ?2)sql",
      session_id, std::clamp(limit, 1U, max_race_history_events)));
  std::ranges::reverse(history.events);
  history.observation = TRY(store.find_value<session::RaceObservation>(
      "SELECT data FROM session_observations WHERE session_id = ?1", session_id));
  TRY(transaction.commit());
  return history;
}

}  // namespace corvane::storage
