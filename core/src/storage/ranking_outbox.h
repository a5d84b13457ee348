#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "session/lap_summary.h"
#include "storage/store.h"

// Laps waiting for the interface to submit them to the online ranking, queued per driver and
// consent generation (see ranking_consent.h).
namespace corvane::storage {

// A driver's queue keeps only this many of its newest laps.
inline constexpr int max_queued_laps_per_driver = 1000;

struct LapRankingRecord {
  std::string source_session_id;
  std::string lap_id;
  int64_t completed_ms = 0;
  double time_ms = 0;
  std::string game_id;
  std::string track_key;
  std::string track_name;
  std::string car_key;
  std::string car_name;
  std::optional<std::string> vehicle_class_key;
  std::optional<std::string> vehicle_class_name;
  std::string session_type;
  int64_t consent_generation = 0;
};
JSON_RECORD(LapRankingRecord, (source_session_id, lap_id, completed_ms, time_ms, game_id, track_key,
                               track_name, car_key, car_name, vehicle_class_key, vehicle_class_name,
                               session_type, consent_generation))

struct QueuedLap {
  std::string source_session_id;
  std::string lap_id;
};

// Queues a lap that has just been stored for every capturing driver, or takes it out of all queues
// when it does not qualify. Only a clean, officially timed lap of a live session whose game
// reported car, track and session type qualifies. A queued lap is replaced only by a faster time.
// Runs inside the transaction that stores the lap.
StoreStatus settle_lap_ranking(Store& store, std::string_view session_id,
                               const session::LapSummary& lap, int64_t completed_ms);

// Oldest first. Empty unless the driver is capturing under this generation.
StoreResult<std::vector<LapRankingRecord>> ranking_pending_payloads(Store& store, int64_t driver_id,
                                                                    int64_t generation,
                                                                    uint32_t limit);

// Takes submitted laps out of the queue, all or none. A lap that is not queued is no error.
StoreStatus ranking_ack_pairs(Store& store, int64_t driver_id, int64_t generation,
                              std::span<const QueuedLap> laps);

StoreStatus ranking_ack(Store& store, int64_t driver_id, int64_t generation, const QueuedLap& lap);

}  // namespace corvane::storage
