#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "base/json.h"
#include "base/thread.h"
#include "bridge/method.h"
#include "updater/update_server.h"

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

// Why an update failed: the server could not be reached or read, its package was not signed by
// the build's key, the app could not store everything before installing, or installing failed.
enum class UpdateErrorCode { network, signature, persistence, install };
JSON_ENUM(UpdateErrorCode, "network", "signature", "persistence", "install")

// What keeps an update from being applied now.
enum class UpdateBlocker { recording, remote, maintenance, session, closing };
JSON_ENUM(UpdateBlocker, "recording", "remote", "maintenance", "session", "closing")

struct UpdateError {
  UpdateErrorCode code = UpdateErrorCode::network;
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
  std::optional<UpdateBlocker> blocker;
  std::optional<UnsupportedReason> unsupported_reason;
  std::optional<UpdateError> error;
  bool restart_required = false;
};
JSON_RECORD(UpdateStatus, (phase, current_version, available, downloaded_bytes, total_bytes,
                           blocker, unsupported_reason, error, restart_required))

// How an apply ended, or that nothing stands in its way.
namespace apply {
struct Clear {};
struct Blocked {
  UpdateBlocker blocker;
};
// The services still run.
struct Failed {
  std::string text;
};
// The services have been shut down: only a restart helps.
struct InstallFailed {
  std::string text;
};
}  // namespace apply
using ApplyOutcome =
    std::variant<apply::Clear, apply::Blocked, apply::Failed, apply::InstallFailed>;

// What the rest of the program does for an update. Each is called on the update's own thread.
struct UpdateHost {
  // Whether anything forbids an update now: clear, blocked or failed.
  std::function<ApplyOutcome()> find_blocker;
  // Takes the app, has the engine store everything and every window save, closes the data gate and
  // shuts the services down. Clear means that only installing is left; blocked and failed give
  // everything back first.
  std::function<ApplyOutcome()> prepare;
  // Leaves through the normal exit path, after which the program starts again.
  std::function<void()> restart;
};

// The updater's status and its four request methods. Updates come only to a program started from
// an AppImage, and only from the update server of the build; a build without one says so when it
// is asked to check and requests nothing. Any thread may use it.
class Updater {
 public:
  // Sends an `update` event to the main window.
  using Publish = std::function<void(const std::string& event)>;

  Updater(updater::UpdaterSettings settings, Publish publish);
  // Waits for a running apply.
  ~Updater();
  Updater(const Updater&) = delete;
  Updater& operator=(const Updater&) = delete;

  // Before the first request.
  void set_host(UpdateHost host) { host_ = std::move(host); }

  // A method whose name begins with "updater_", asked by the page of the window `caller`.
  // `updater_apply` answers at once and goes on on a thread of its own.
  bridge::Reply handle_request(std::string_view method, std::string_view caller,
                               const json::Value& params);

  // The `update` event of the present status, for a main window that has just subscribed.
  std::string status_event() const;

  // Waits until an apply that has been started has ended, unless it restarted the program.
  void wait_for_apply();

  // The updater's rows, and their answers; `handle_request` finds a method's row in `index`.
  static const bridge::MethodGroup methods;
  static const bridge::MethodIndex& index();
  struct Answers;

 private:
  bridge::Reply check();
  bridge::Reply begin_apply();
  bridge::Reply restart();
  void apply_task(const updater::Offer& offer, updater::Package package);
  // Nothing when the download failed; the failure has been recorded.
  updater::Package download(const updater::Offer& offer);
  void finish_apply(const ApplyOutcome& outcome, const updater::Offer& offer,
                    updater::Package package);

  // Records the failure of an operation, and tells the main window.
  UpdateStatus fail_with(UpdateErrorCode code, std::string_view detail,
                         bool restart_required = false);
  // Changes the status under the lock, then tells the main window.
  template <typename Change>
  UpdateStatus change(Change change);
  UpdateStatus snapshot() const;
  void publish(const UpdateStatus& status) const;

  const updater::UpdaterSettings settings_;
  const Publish publish_;
  UpdateHost host_;

  mutable std::mutex mutex_;
  UpdateStatus status_;
  // The update that the last successful check found, and its package once downloaded.
  std::optional<updater::Offer> pending_;
  updater::Package package_;

  std::mutex thread_mutex_;
  Thread apply_thread_;
};

}  // namespace corvane::shell
