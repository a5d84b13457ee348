/*
 * Lists, saves, renames and deletes the laps that a driver keeps as references. The handlers check
 * the shape of the parameters and leave the rest to storage, whose failures become the reply.
 */
#include "storage/references.h"

#include "bridge/method.h"

namespace corvane::bridge {
namespace {

Reply reference_laps(const Call& call) {
  const auto filter = TRY(record_param<storage::ReferenceFilter>(call.params, "filter"));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::list_saved_references(*store, filter));
}

// The three texts are read before the store is opened, so an incomplete request does not borrow
// it.
Reply save_reference_lap(const Call& call) {
  const std::string session_id = TRY(required_text(call.params, "sessionId"));
  const std::string lap_id = TRY(required_text(call.params, "lapId"));
  const std::string name = TRY(required_text(call.params, "name"));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::save_reference(*store, session_id, lap_id, name));
}

Reply rename_reference_lap(const Call& call) {
  const std::string id = TRY(required_text(call.params, "id"));
  const std::string name = TRY(required_text(call.params, "name"));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::rename_saved_reference(*store, id, name));
}

Reply delete_reference_lap(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  const std::string id = TRY(required_text(call.params, "id"));
  // Deleting has no value to return: a failure leaves through the TRY, and success gives null.
  TRY(storage::delete_saved_reference(*store, id));
  return null_reply();
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

// While following a driver, the list is forwarded and so shows the driver's references, but
// requests that would change them are refused.
constexpr auto methods = std::to_array<Method>({
    {"reference_laps", reference_laps, forwarded, denied, reads},
    {"save_reference_lap", save_reference_lap, refused, denied, reads},
    {"rename_reference_lap", rename_reference_lap, refused, denied, reads},
    {"delete_reference_lap", delete_reference_lap, refused, denied, reads},
});

}  // namespace

constinit const MethodGroup reference_methods = methods;

}  // namespace corvane::bridge
