/*
 * Answers the requests that load and save a game's dashboard document, its stored versions and the
 * app's settings, with the call's data directory as the root. Incoming document texts pass through
 * document_text, which applies the size limit before appdata is asked to write. The settings
 * handlers pass no game on, so the settings are shared between games.
 */
#include "appdata/documents.h"

#include "appdata/layout.h"
#include "appdata/versions.h"
#include "base/clock.h"
#include "bridge/method.h"

namespace corvane::bridge {
namespace {

// 33,554,432 bytes. A text of exactly this size still passes; one byte more is refused.
constexpr size_t max_document_bytes = size_t{32} * 1024 * 1024;

Result<std::string> document_text(const Call& call) {
  std::string text = string_param(call.params, "json");
  if (text.size() > max_document_bytes) {
    return fail("document is too large");
  }
  return text;
}

Reply load_document(const Call& call) {
  return reply(appdata::load_dashboard(call.data_dir, call.game));
}

Reply save_document(const Call& call) {
  const std::string text = TRY(document_text(call));
  return reply(appdata::save_dashboard(call.data_dir, call.game, text));
}

Reply load_app_settings(const Call& call) {
  return reply(appdata::read_json_file(call.data_dir, appdata::settings_file));
}

// A text over the limit returns at the TRY, so the stored settings stay as they were.
Reply save_app_settings(const Call& call) {
  const std::string text = TRY(document_text(call));
  return reply(appdata::save_settings(call.data_dir, text));
}

Reply version_save(const Call& call) {
  const std::string text = TRY(document_text(call));
  const std::string label = string_param(call.params, "label");
  return reply(appdata::save_version(call.data_dir, call.game, label, text, now_ms()));
}

Reply version_list(const Call& call) {
  return reply(appdata::list_versions(call.data_dir, call.game));
}

Reply version_load(const Call& call) {
  return reply(appdata::load_version(call.data_dir, call.game, string_param(call.params, "id")));
}

Reply version_delete(const Call& call) {
  appdata::delete_version(call.data_dir, call.game, string_param(call.params, "id"));
  return null_reply();
}

using enum WhileFollowing;
using enum ForOverlay;
using enum DriverData;

// While following a driver, listing and loading versions is forwarded, but saving and deleting
// them is refused. An overlay page's saves are ignored instead of denied.
constexpr auto methods = std::to_array<Method>({
    {"load_document", load_document, forwarded, read, reads},
    {"save_document", save_document, forwarded, ignored, writes, {.saves = Saves::document}},
    {"load_app_settings", load_app_settings, local, read, reads, {.holds_phone_key = true}},
    {"save_app_settings", save_app_settings, local, ignored, reads, {.saves = Saves::settings}},
    {"version_save", version_save, refused, denied, reads},
    {"version_list", version_list, forwarded, denied, reads},
    {"version_load", version_load, forwarded, denied, reads},
    {"version_delete", version_delete, refused, denied, reads},
});

}  // namespace

constinit const MethodGroup document_methods = methods;

}  // namespace corvane::bridge
