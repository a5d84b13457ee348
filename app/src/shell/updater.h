#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "bridge/outcome.h"

namespace corvane::shell {

enum class UpdatePhase {
  unsupported,
  idle,
  checking,
  available,
  downloading,
  preparing,
  installing,
  restart_required,
  error,
};
JSON_ENUM(UpdatePhase, "unsupported", "idle", "checking", "available", "downloading", "preparing",
          "installing", "restartRequired", "error")

enum class UnsupportedReason { platform, package, development };
JSON_ENUM(UnsupportedReason, "platform", "package", "development")

struct AvailableUpdate {
  std::string version;
  std::optional<std::string> notes;
};
JSON_RECORD(AvailableUpdate, (version, notes))

struct UpdateError {
  // "network", "signature", "persistence" or "install".
  std::string code;
  std::string detail;
};
JSON_RECORD(UpdateError, (code, detail))

// The object that every updater method answers and the `update` event carries.
struct UpdateStatus {
  UpdatePhase phase = UpdatePhase::idle;
  std::string current_version;
  std::optional<AvailableUpdate> available;
  uint64_t downloaded_bytes = 0;
  std::optional<uint64_t> total_bytes;
  // "session", "recording", "remote", "maintenance" or "closing".
  std::optional<std::string> blocker;
  std::optional<UnsupportedReason> unsupported_reason;
  std::optional<UpdateError> error;
  bool restart_required = false;
};
JSON_RECORD(UpdateStatus, (phase, current_version, available, downloaded_bytes, total_bytes,
                           blocker, unsupported_reason, error, restart_required))

// The updater's status and its four request methods. Updates come only to a program started from
// an AppImage, and only from the update server of the build; a build without one says so when it
// is asked to check. Any thread may use it.
class Updater {
 public:
  // Sends an `update` event to the main window.
  using Publish = std::function<void(const std::string& event)>;

  Updater(std::string_view version, bool from_appimage, std::string_view update_server,
          Publish publish);

  // A method whose name begins with "updater_", asked by the page of the window `caller`.
  bridge::Reply handle_request(std::string_view method, std::string_view caller,
                               const json::Value& params);

  // The `update` event of the present status, for a main window that has just subscribed.
  std::string status_event() const;

 private:
  bridge::Reply check();
  // Records the failure of an operation, and tells the main window.
  UpdateStatus fail_with(std::string code, std::string_view detail);
  UpdateStatus snapshot() const;

  const bool has_server_;
  const Publish publish_;
  mutable std::mutex mutex_;
  UpdateStatus status_;
};

}  // namespace corvane::shell
