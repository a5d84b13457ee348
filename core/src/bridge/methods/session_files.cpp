/*
 * Builds session files from the store and reads them back in. The handlers hand over the store and
 * the texts; the share code knows the format.
 */
#include "bridge/method.h"
#include "share/export.h"
#include "share/import.h"
#include "share/session_file.h"

namespace corvane::bridge {
namespace {

Reply export_session(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return reply(share::build_session_file(*store, string_param(call.params, "sessionId"),
                                         string_param(call.params, "driver")));
}

Reply export_online_session(const Call& call) {
  storage::LentStore store = TRY(call.open_store());
  return reply(share::export_online_session(*store, string_param(call.params, "sessionId"),
                                            string_param(call.params, "driver")));
}

Reply import_session(const Call& call) {
  const std::string text = string_param(call.params, "json");
  // Checked before the store is opened and the text is parsed, so an oversized file costs neither.
  if (text.size() > share::max_session_file_bytes) {
    return fail(share::session_file_too_large);
  }
  storage::LentStore store = TRY(call.open_store());
  return reply(share::import_session(*store, text));
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

// copy_session runs the same handler as import_session, so a change to the import affects both.
// They differ while following a driver: an import is refused, but a copy is stored locally.
constexpr auto methods = std::to_array<Method>({
    {"export_session", export_session, forwarded, denied, reads},
    {"export_online_session", export_online_session, refused, denied, reads},
    {"import_session", import_session, refused, denied, reads},
    {"copy_session", import_session, local, denied, reads},
});

}  // namespace

constinit const MethodGroup session_file_methods = methods;

}  // namespace corvane::bridge
