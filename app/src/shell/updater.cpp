#include "shell/updater.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "logging/log.h"
#include "shell/subscriber_registry.h"
#include "shell/windows.h"

namespace corvane::shell {
namespace {

constexpr logging::Target logger("corvane_app_lib::updater::backend");

constexpr size_t max_detail_chars = 4000;
constexpr auto methods = std::to_array<std::string_view>(
    {"updater_status", "updater_check", "updater_apply", "updater_restart"});

Status validate_request(std::string_view method, std::string_view caller,
                        const json::Value& params) {
  if (std::ranges::count(methods, method) == 0) {
    return fail("Unknown updater operation");
  }
  if (method != "updater_status" && !is_main_window(caller)) {
    return fail("Updates can only be controlled by the main window");
  }
  const auto* const members = params.as_object();
  if (!members || !members->empty()) {
    return fail("Updater operations do not accept parameters");
  }
  return {};
}

}  // namespace

Updater::Updater(std::string_view version, bool from_appimage, std::string_view update_server,
                 Publish publish)
    : has_server_(!update_server.empty()), publish_(std::move(publish)) {
  status_.current_version = version;
  if (!from_appimage) {
    status_.phase = UpdatePhase::unsupported;
    status_.unsupported_reason = UnsupportedReason::package;
  }
}

bridge::Reply Updater::handle_request(std::string_view method, std::string_view caller,
                                      const json::Value& params) {
  TRY(validate_request(method, caller, params));
  if (method == "updater_check") {
    return check();
  }
  if (method == "updater_apply") {
    // Only a check can find a package, and none has.
    return fail("No update package is available");
  }
  if (method == "updater_restart") {
    return fail("The app does not require an update restart");
  }
  return bridge::reply(snapshot());
}

std::string Updater::status_event() const {
  return event_json("update", snapshot());
}

bridge::Reply Updater::check() {
  {
    const std::lock_guard lock(mutex_);
    if (status_.unsupported_reason) {
      return fail("Automatic updates are unavailable for this build");
    }
    status_.phase = UpdatePhase::checking;
    status_.error.reset();
    status_.blocker.reset();
  }
  publish_(status_event());
  if (!has_server_) {
    return bridge::reply(fail_with("network", "this build has no update server"));
  }
  // The download and installation of a found update come with the update service itself.
  return bridge::reply(fail_with("network", "this build cannot install updates"));
}

UpdateStatus Updater::fail_with(std::string code, std::string_view detail) {
  logger.warn("updater {}: {}", code, detail);
  UpdateStatus status;
  {
    const std::lock_guard lock(mutex_);
    status_.phase = UpdatePhase::error;
    status_.error =
        UpdateError{std::move(code), std::string(first_chars(detail, max_detail_chars))};
    status = status_;
  }
  publish_(event_json("update", status));
  return status;
}

UpdateStatus Updater::snapshot() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

}  // namespace corvane::shell
