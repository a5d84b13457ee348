/*
 * Decides whether a stored lap belongs in the ranking queue and maintains that queue until laps
 * are acknowledged. settle_lap_ranking reads the lap's session, tests session and lap, and then
 * either deletes the lap from lap_rank_outbox or writes one JSON payload per capturing driver
 * through queue_lap. Readers get payloads back through a join with lap_ranking_consents, so a
 * change of consent hides laps without touching the queue. Acknowledging deletes by the same four
 * columns that identify a queued lap.
 */
#include "storage/ranking_outbox.h"

#include "base/text.h"
#include "games/context.h"
#include "storage/lap_times.h"
#include "storage/sessions.h"
#include "storage/sqlite/transaction.h"

namespace corvane::storage {
namespace {

struct LapSetting {
  std::string source;
  games::SessionContext context;
  std::string car_name;
  std::string track_name;
};

StoreResult<LapSetting> read_lap_setting(const sqlite::Statement& row) {
  LapSetting setting;
  std::string context;
  TRY(row.scan(setting.source, context, setting.car_name, setting.track_name));
  // A damaged context keeps a lap out of the ranking, but must not keep it out of the store.
  setting.context = json::read<games::SessionContext>(context).value_or(games::SessionContext());
  // Trimming comes before is_rankable, so a name made of blanks counts as empty there.
  setting.car_name = std::string(trim(setting.car_name));
  setting.track_name = std::string(trim(setting.track_name));
  return setting;
}

bool is_rankable(const session::LapSummary& lap) {
  return is_official_valid_lap(lap) && lap.rewinds == 0 && !lap.drift;
}

// settle_lap_ranking dereferences game_id, track_key and car_key without a check of its own and
// relies on this test having passed.
bool is_rankable(const LapSetting& setting) {
  const auto& [source, context, car_name, track_name] = setting;
  return source == "live" && context.context_origin == games::context_origin::telemetry &&
         names_game_car_and_track(context) && context.session_type != games::SessionType::unknown &&
         !car_name.empty() && car_name != "Unknown Car" && !track_name.empty() &&
         track_name != "Unknown Track";
}

struct CapturingDriver {
  int64_t id = 0;
  int64_t generation = 0;
};

StoreResult<CapturingDriver> read_capturing_driver(const sqlite::Statement& row) {
  CapturingDriver driver;
  TRY(row.scan(driver.id, driver.generation));
  return driver;
}

// The start time is inclusive: with enabled_since_ms at 500, a lap completed at 500 counts and one
// at 499 does not. A NULL start fails the comparison and leaves the driver out.
StoreResult<std::vector<CapturingDriver>> drivers_capturing_at(Store& store, int64_t time_ms) {
  auto rows = TRY(store.query(R"sql(
      SELECT driver_id, generation FROM lap_ranking_consents
      WHERE enabled = 1 AND revocation_pending = 0 AND generation > 0
        AND enabled_since_ms <= ?1)sql",
                              time_ms));
  return rows.read_all(read_capturing_driver);
}

StoreStatus queue_lap(Store& store, int64_t driver_id, const LapRankingRecord& record) {
  // The WHERE belongs to the update branch, so an equal or slower time leaves both payload and
  // created_ms untouched. With 83456.789 queued, a repeat at 85000 changes nothing.
  TRY(store.execute(R"sql(
      INSERT INTO lap_rank_outbox (driver_id, generation, source_session_id, lap_id, created_ms,
                                   payload)
      VALUES (?1, ?2, ?3, ?4, ?5, ?6)
      ON CONFLICT (driver_id, generation, source_session_id, lap_id)
      DO UPDATE SET created_ms = ?5, payload = ?6
      WHERE json_extract(?6, '$.timeMs') < json_extract(payload, '$.timeMs'))sql",
                    driver_id, record.consent_generation, record.source_session_id, record.lap_id,
                    record.completed_ms, record));
  // SQLite accepts OFFSET only after LIMIT, and LIMIT -1 means no limit. Skipping the newest 1000
  // rows leaves the surplus to delete: with 1001 rows the oldest goes. The count spans all
  // generations of the driver, and the lap just queued is itself removed if its completion time is
  // the oldest.
  return store.execute(R"sql(
      DELETE FROM lap_rank_outbox WHERE rowid IN (
        SELECT rowid FROM lap_rank_outbox WHERE driver_id = ?1
        ORDER BY created_ms DESC LIMIT -1 OFFSET ?2))sql",
                       driver_id, max_queued_laps_per_driver);
}

}  // namespace

StoreStatus settle_lap_ranking(Store& store, std::string_view session_id,
                               const session::LapSummary& lap, int64_t completed_ms) {
  // The inner TRY handles a failed query, the outer one a failed read. A session that does not
  // exist is no error but gives an empty optional, which the next test treats as not qualifying.
  const std::optional<LapSetting> setting = TRY(
      TRY(store.query("SELECT source, context, car_name, track_name FROM sessions WHERE id = ?1",
                      session_id))
          .read_next(read_lap_setting));
  if (!setting || !is_rankable(*setting) || !is_rankable(lap) || completed_ms <= 0) {
    // There is no driver or generation in the condition, so a lap that was queued earlier and has
    // since been spoiled leaves every queue, including those of paused drivers.
    return store.execute("DELETE FROM lap_rank_outbox WHERE source_session_id = ?1 AND lap_id = ?2",
                         session_id, lap.lap_id);
  }

  const games::SessionContext& context = setting->context;
  const auto drivers = TRY(drivers_capturing_at(store, completed_ms));
  // With no capturing driver the loop does nothing, and rows queued earlier for this lap stay.
  for (const CapturingDriver& driver : drivers) {
    // The payload carries its own copy of the session's keys and names, so it can still be
    // submitted after the session is deleted.
    const LapRankingRecord record{
        .source_session_id = std::string(session_id),
        .lap_id = lap.lap_id,
        .completed_ms = completed_ms,
        .time_ms = lap.time_ms,
        .game_id = std::string(json::name_of(*context.game_id)),
        .track_key = *context.track_key,
        .track_name = setting->track_name,
        .car_key = *context.car_key,
        .car_name = setting->car_name,
        .vehicle_class_key = context.vehicle_class_key,
        .vehicle_class_name = context.vehicle_class_name,
        .session_type = std::string(json::name_of(context.session_type)),
        .consent_generation = driver.generation,
    };
    TRY(queue_lap(store, driver.id, record));
  }
  return {};
}

StoreResult<std::vector<LapRankingRecord>> ranking_pending_payloads(Store& store, int64_t driver_id,
                                                                    int64_t generation,
                                                                    uint32_t limit) {
  // The join needs driver and generation to match the current consent row, so a paused driver or
  // an outdated generation yields an empty list, not an error. Session and lap id break ties in
  // created_ms, which keeps the order stable under the limit.
  return store.values<LapRankingRecord>(R"sql(
      SELECT payload FROM lap_rank_outbox JOIN lap_ranking_consents USING (driver_id, generation)
      WHERE driver_id = ?1 AND generation = ?2 AND enabled = 1 AND revocation_pending = 0
      ORDER BY created_ms, source_session_id, lap_id LIMIT ?3)sql",
                                        driver_id, generation, limit);
}

StoreStatus ranking_ack_pairs(Store& store, int64_t driver_id, int64_t generation,
                              std::span<const QueuedLap> laps) {
  // Returns before a write transaction is opened for nothing.
  if (laps.empty()) {
    return {};
  }
  auto transaction = TRY(sqlite::Transaction::begin_write(store));
  // Prepared once and run again with new values for each lap. A lap that is not queued matches no
  // row, and the loop goes on.
  auto removal = TRY(store.prepare(R"sql(
      DELETE FROM lap_rank_outbox
      WHERE driver_id = ?1 AND generation = ?2 AND source_session_id = ?3 AND lap_id = ?4)sql"));
  for (const QueuedLap& lap : laps) {
    TRY(removal.execute(driver_id, generation, lap.source_session_id, lap.lap_id));
  }
  return transaction.commit();
}

StoreStatus ranking_ack(Store& store, int64_t driver_id, int64_t generation, const QueuedLap& lap) {
  // The span views the caller's lap in place, which is enough because it is used only during this
  // call.
  return ranking_ack_pairs(store, driver_id, generation, {&lap, 1});
}

}  // namespace corvane::storage
