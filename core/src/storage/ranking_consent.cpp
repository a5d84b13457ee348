/*
 * Keeps one row per driver that says whether laps may be captured, and purges queued laps the row
 * no longer covers. A local choice and a state from the service share one path: an argument check,
 * a write transaction, then record_consent, which changes the other drivers, the driver's own row
 * and the queue together. Completing a withdrawal and pausing are single UPDATE statements that
 * leave the queue alone.
 */
#include "storage/ranking_consent.h"

#include "base/clock.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

bool is_acceptable(int64_t driver_id, const RankingConsent& consent) {
  return driver_id > 0 && consent.generation >= (consent.enabled ? 1 : 0);
}

// Runs three dependent statements, so the caller must hold a write transaction.
StoreStatus record_consent(Store& store, int64_t driver_id, const RankingConsent& consent) {
  // Rows with a pending withdrawal are left as they are, and the other drivers' queued laps stay.
  TRY(store.execute(R"sql(
      UPDATE lap_ranking_consents SET enabled = 0
      WHERE driver_id <> ?1 AND revocation_pending = 0)sql",
                    driver_id));
  // In the update branch, plain column names mean the values before the update. Saving generation
  // 3 again while enabled therefore keeps enabled_since_ms, while switching on from off, or moving
  // from 3 to 4, restarts it at now.
  TRY(store.execute(R"sql(
      INSERT INTO lap_ranking_consents (driver_id, generation, enabled, revocation_pending,
                                        enabled_since_ms)
      VALUES (?1, ?2, ?3, ?4, CASE WHEN ?3 THEN ?5 END)
      ON CONFLICT (driver_id) DO UPDATE SET
        generation = ?2,
        enabled = ?3,
        revocation_pending = ?4,
        enabled_since_ms = CASE WHEN ?3 AND (enabled = 0 OR generation <> ?2) THEN ?5
                           ELSE enabled_since_ms END)sql",
                    driver_id, consent.generation, consent.enabled, consent.revocation_pending,
                    now_ms()));
  // Disabling drops all of the driver's laps; enabling under generation 4 drops those queued under
  // 3.
  return store.execute(
      "DELETE FROM lap_rank_outbox WHERE driver_id = ?1 AND NOT (?3 AND generation = ?2)",
      driver_id, consent.generation, consent.enabled);
}

}  // namespace

StoreStatus ranking_set_consent(Store& store, int64_t driver_id, const RankingConsent& consent) {
  if (!is_acceptable(driver_id, consent)) {
    return fail(invalid_query);
  }
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  TRY(record_consent(store, driver_id, consent));
  return transaction.commit();
}

StoreResult<bool> ranking_sync_consent(Store& store, int64_t driver_id,
                                       const RankingConsent& expected, int64_t generation,
                                       bool enabled) {
  const RankingConsent consent{.generation = generation, .enabled = enabled};
  if (!is_acceptable(driver_id, consent) || expected.generation < 0) {
    return fail(invalid_query);
  }
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  // A driver without a row never matches, so nothing is written and the result is false.
  const bool still_expected = TRY(store.value<bool>(
      R"sql(
      SELECT EXISTS (
        SELECT 1 FROM lap_ranking_consents
        WHERE driver_id = ?1 AND generation = ?2 AND enabled = ?3 AND revocation_pending = ?4))sql",
      driver_id, expected.generation, expected.enabled, expected.revocation_pending));
  if (still_expected) {
    TRY(record_consent(store, driver_id, consent));
  }
  TRY(transaction.commit());
  return still_expected;
}

StoreStatus ranking_complete_revocation(Store& store, int64_t driver_id, int64_t generation) {
  return store.execute(R"sql(
      UPDATE lap_ranking_consents SET generation = ?2, enabled = 0, revocation_pending = 0
      WHERE driver_id = ?1 AND revocation_pending = 1)sql",
                       driver_id, generation);
}

// The next enabling finds enabled = 0 and so restarts enabled_since_ms.
StoreStatus ranking_disable_all(Store& store) {
  return store.execute("UPDATE lap_ranking_consents SET enabled = 0 WHERE revocation_pending = 0");
}

StoreResult<std::optional<int64_t>> ranking_revocation_generation(Store& store, int64_t driver_id) {
  return store.find_value<int64_t>(
      "SELECT generation FROM lap_ranking_consents WHERE driver_id = ?1 AND revocation_pending = 1",
      driver_id);
}

StoreResult<bool> ranking_revocation_pending(Store& store, int64_t driver_id) {
  return TRY(ranking_revocation_generation(store, driver_id)).has_value();
}

}  // namespace corvane::storage
