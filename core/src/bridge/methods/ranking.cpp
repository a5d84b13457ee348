/*
 * Answers the requests that keep a driver's ranking consent and work through the queue of laps to
 * upload. A consent is named by a driver id and a generation, and the queue is read and
 * acknowledged under the same pair. A page fetches a batch with ranking_pending, then confirms it
 * with ranking_ack or ranking_ack_many; withdrawn consents have their own queries and their own
 * acknowledgement. State lives in the store, not in the handlers, and the rows are local, so
 * following a driver does not touch that driver's consent.
 */
#include <vector>

#include "bridge/method.h"
#include "storage/ranking_consent.h"
#include "storage/ranking_outbox.h"

namespace corvane::bridge {
namespace {

// Both the default batch size and the largest one a page may ask for.
constexpr uint32_t max_laps_per_upload = 50;

// One consent of one driver.
struct ConsentId {
  int64_t driver_id = 0;
  // Belongs to the id: an acknowledgement has to carry the generation it was made for, not just
  // the driver.
  int64_t generation = 0;
};

// Both numbers are required. A failure of either goes on to the handler's own TRY, so no handler
// works with half an id.
Result<ConsentId> consent_id(const json::Value& params) {
  const int64_t driver_id = TRY(i64_param(params, "driverId"));
  const int64_t generation = TRY(i64_param(params, "generation"));
  return ConsentId{driver_id, generation};
}

// Skips the pairs that lack one of their texts.
std::vector<storage::QueuedLap> queued_laps(const json::Value& pairs) {
  std::vector<storage::QueuedLap> laps;
  // A missing list, or a value that is not an array, counts as an empty list and not as an error.
  if (!pairs.as_array()) {
    return laps;
  }
  for (const json::Value& pair : *pairs.as_array()) {
    const std::string* const session_id = pair["sourceSessionId"].as_string();
    const std::string* const lap_id = pair["lapId"].as_string();
    // The test is for presence, so an empty text still counts. From [{"sourceSessionId": "a",
    // "lapId": "b"}, {"lapId": "c"}] one lap remains, a with b.
    if (session_id && lap_id) {
      laps.push_back({*session_id, *lap_id});
    }
  }
  return laps;
}

Reply ranking_set_local_consent(const Call& call) {
  const auto [driver_id, generation] = TRY(consent_id(call.params));
  // The enabled flag must be given, because a consent may not be guessed from a missing value. The
  // pending revocation is optional.
  const storage::RankingConsent consent{
      .generation = generation,
      .enabled = TRY(required_flag(call.params, "enabled")),
      .revocation_pending = flag_param(call.params, "pendingServerRevocation"),
  };
  storage::LentStore store = TRY(call.open_store());
  TRY(storage::ranking_set_consent(*store, driver_id, consent));
  return json::object("enabled", consent.enabled, "generation", generation);
}

// Sends storage the state the page believes is stored along with the new one. The page has to read
// "applied": a reply without an error does not by itself say that the new state was taken over.
Reply ranking_reconcile_local_consent(const Call& call) {
  storage::RankingConsent expected;
  expected.enabled = TRY(required_flag(call.params, "expectedEnabled"));
  expected.revocation_pending = TRY(required_flag(call.params, "expectedPendingRevocation"));
  const bool enabled = TRY(required_flag(call.params, "enabled"));
  storage::LentStore store = TRY(call.open_store());
  const int64_t driver_id = TRY(i64_param(call.params, "driverId"));
  expected.generation = TRY(i64_param(call.params, "expectedGeneration"));
  const int64_t generation = TRY(i64_param(call.params, "generation"));
  return json::object("applied", TRY(storage::ranking_sync_consent(*store, driver_id, expected,
                                                                   generation, enabled)));
}

Reply ranking_pending(const Call& call) {
  const auto [driver_id, generation] = TRY(consent_id(call.params));
  const uint64_t limit = call.params["limit"].as_uint64().value_or(max_laps_per_upload);
  // Checked while the number still has 64 bits. 0 and 51 are refused, 1 and 50 pass. If the cast
  // to 32 bits came first, 4294967297 would turn into 1 and slip through.
  if (limit < 1 || limit > max_laps_per_upload) {
    return fail("limit must be between 1 and {}", max_laps_per_upload);
  }
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::ranking_pending_payloads(*store, driver_id, generation,
                                                 static_cast<uint32_t>(limit)));
}

// Unlike ranking_ack_many, which drops an incomplete pair and goes on, this fails if either text
// is missing.
Reply ranking_ack(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  const auto [driver_id, generation] = TRY(consent_id(call.params));
  storage::QueuedLap lap;
  lap.source_session_id = TRY(required_text(call.params, "sourceSessionId"));
  lap.lap_id = TRY(required_text(call.params, "lapId"));
  return reply(storage::ranking_ack(*store, driver_id, generation, lap));
}

Reply ranking_ack_many(const Call& call) {
  const auto [driver_id, generation] = TRY(consent_id(call.params));
  storage::LentStore store = TRY(call.open_store());
  return reply(
      storage::ranking_ack_pairs(*store, driver_id, generation, queued_laps(call.params["pairs"])));
}

Reply ranking_ack_revocation(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  const auto [driver_id, generation] = TRY(consent_id(call.params));
  return reply(storage::ranking_complete_revocation(*store, driver_id, generation));
}

Reply ranking_revocation_pending(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  const int64_t driver_id = TRY(i64_param(call.params, "driverId"));
  return reply(storage::ranking_revocation_pending(*store, driver_id));
}

Reply ranking_revocation_generation(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  const int64_t driver_id = TRY(i64_param(call.params, "driverId"));
  return reply(storage::ranking_revocation_generation(*store, driver_id));
}

// Takes no driver, so it is not limited to the consent of one.
Reply ranking_pause_all(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::ranking_disable_all(*store));
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

constexpr auto methods = std::to_array<Method>({
    {"ranking_set_local_consent", ranking_set_local_consent, local, denied, reads},
    {"ranking_reconcile_local_consent", ranking_reconcile_local_consent, local, denied, reads},
    {"ranking_pending", ranking_pending, local, denied, reads},
    {"ranking_ack", ranking_ack, local, denied, reads},
    {"ranking_ack_many", ranking_ack_many, local, denied, reads},
    {"ranking_ack_revocation", ranking_ack_revocation, local, denied, reads},
    {"ranking_revocation_pending", ranking_revocation_pending, local, denied, reads},
    {"ranking_revocation_generation", ranking_revocation_generation, local, denied, reads},
    {"ranking_pause_all", ranking_pause_all, local, denied, reads},
});

}  // namespace

constinit const MethodGroup ranking_methods = methods;

}  // namespace corvane::bridge
