/*
 * Answers requests about car setups: the library and its edits, the setup assigned to a session,
 * and comparisons between setups. Every handler borrows the store and passes the storage result to
 * `reply`, which turns a value into JSON and a failure into the error text. Unlike the session
 * methods, these replies are not written in order of member names here. Parameters that can be
 * refused are checked before the store is opened.
 */
#include "bridge/method.h"
#include "storage/setup_comparison.h"
#include "storage/setup_library.h"

namespace corvane::bridge {
namespace {

Reply setup_library(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::setups::list_setups(*store));
}

Reply setup_save(const Call& call) {
  auto draft = TRY(json::from_value<storage::SetupDraft>(call.params));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::setups::add_setup(*store, std::move(draft)));
}

Reply setup_update(const Call& call) {
  const auto patch = TRY(json::from_value<storage::SetupPatch>(call.params));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::setups::update_setup(*store, patch));
}

Reply setup_delete(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::setups::delete_setup(*store, string_param(call.params, "id")));
}

Reply setup_assign(const Call& call) {
  const std::optional<std::string> setup_id = optional_text(call.params, "setupId");
  // Three cases are told apart. A null detaches and passes an empty optional to storage, a
  // non-empty text assigns that setup, and anything else, such as 7 or "", is refused. Without
  // this flag a 7 would look like a null, since `optional_text` gives nothing for both, and would
  // detach the setup.
  const bool detaches = call.params["setupId"].is_null();
  if (!detaches && (!setup_id || setup_id->empty())) {
    return fail("invalid setup ID");
  }
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::setups::assign_session_setup(*store, string_param(call.params, "sessionId"),
                                                     setup_id));
}

Reply session_setup(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::setups::session_setup(*store, string_param(call.params, "sessionId")));
}

Reply setup_compare(const Call& call) {
  const auto query = TRY(json::from_value<storage::SetupCompareQuery>(call.params));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::setup_comparison::compare(*store, query));
}

// The one method for which a bad game does not mean GT7.
Reply setup_comparison_sessions(const Call& call) {
  if (!call.params.find("game")) {
    return fail("game is required");
  }
  // A game that is present but names no `GameId` ends here with the parse error. It does not fall
  // back to `call.game`.
  const auto game = TRY(json::from_value<games::GameId>(call.params["game"]));
  storage::LentStore store = TRY(call.open_store());
  return reply(storage::setup_comparison::sessions(*store, game));
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

// The four methods that change the library or an assignment are `refused`; those that only read
// are `forwarded`. A new method that writes belongs with the first kind.
constexpr auto methods = std::to_array<Method>({
    {"setup_library", setup_library, forwarded, denied, reads},
    {"setup_save", setup_save, refused, denied, reads},
    {"setup_update", setup_update, refused, denied, reads},
    {"setup_delete", setup_delete, refused, denied, reads},
    {"setup_assign", setup_assign, refused, denied, reads},
    {"session_setup", session_setup, forwarded, denied, reads},
    {"setup_compare", setup_compare, forwarded, denied, reads},
    {"setup_comparison_sessions", setup_comparison_sessions, forwarded, denied, reads},
});

}  // namespace

constinit const MethodGroup setup_methods = methods;

}  // namespace corvane::bridge
