#pragma once

#include <cstdint>
#include <optional>

#include "storage/store.h"

// Whether a driver's laps may be captured for the online lap ranking. A driver is known by the id
// that the ranking service gave them, and the service numbers each consent with a generation. At
// most one driver captures at a time, and only laps completed since capture was switched on count.
namespace corvane::storage {

struct RankingConsent {
  int64_t generation = 0;
  bool enabled = false;
  bool revocation_pending = false;  // Withdrawn here, not yet confirmed by the service.
};

// Records a choice made on this computer. Other drivers stop capturing, and the driver's queued
// laps that the consent no longer covers are dropped. Fails with `invalid_query` for a
// driver id below 1, a negative generation, or capture under generation 0.
StoreStatus ranking_set_consent(Store& store, int64_t driver_id, const RankingConsent& consent);

// Applies the service's state in the same way, but only while the stored consent is still
// `expected`, so that a late reply cannot undo a newer choice. Tells whether it did.
StoreResult<bool> ranking_sync_consent(Store& store, int64_t driver_id,
                                       const RankingConsent& expected, int64_t generation,
                                       bool enabled);

// The service has confirmed the driver's withdrawal. Does nothing unless one is pending.
StoreStatus ranking_complete_revocation(Store& store, int64_t driver_id, int64_t generation);

// Pauses capture for everybody, keeping their queued laps.
StoreStatus ranking_disable_all(Store& store);

// The generation of the driver's pending withdrawal, or nothing when none is pending.
StoreResult<std::optional<int64_t>> ranking_revocation_generation(Store& store, int64_t driver_id);

StoreResult<bool> ranking_revocation_pending(Store& store, int64_t driver_id);

}  // namespace corvane::storage
