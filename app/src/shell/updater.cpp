/*
 * Runs the app's self-update and keeps its status, which one mutex guards. check() leaves the
 * offer it found in `pending_`; begin_apply() takes it out and starts a thread, on which
 * apply_task() downloads, has the host prepare, installs and restarts. When an apply fails early
 * enough to be tried again, the offer is put back, with its package if there is one. The phase
 * doubles as the claim on the work: while it names a running step, another check or apply is
 * refused. Events are published after the mutex is released.
 */
#include "shell/updater.h"

#include "base/overloaded.h"
#include "base/text.h"
#include "logging/log.h"
#include "shell/subscriber_registry.h"
#include "shell/windows.h"
#include "updater/install.h"
#include "updater/update_server.h"

namespace corvane::shell {
namespace {

constexpr logging::Target logger("corvane_app_lib::updater::backend");

constexpr size_t max_detail_chars = 4000;
constexpr size_t max_notes_chars = 16384;

Status validate_request(const bridge::MethodRow* row, std::string_view caller,
                        const json::Value& params) {
  // The shell hands the updater every name that begins like its own; only its rows are operations.
  if (!row) {
    return fail("Unknown updater operation");
  }
  // The caller is judged before the parameters, so a window without the right gets that answer
  // whatever it sends.
  if (row->policy.access.main_window_only && !is_main_window(caller)) {
    return fail("Updates can only be controlled by the main window");
  }
  const auto* const members = params.as_object();
  if (!members || !members->empty()) {
    return fail("Updater operations do not accept parameters");
  }
  return {};
}

// `restart_required` is not among these, so check() and begin_apply() test that flag as well.
bool is_running(UpdatePhase phase) {
  return phase == UpdatePhase::checking || phase == UpdatePhase::downloading ||
         phase == UpdatePhase::preparing || phase == UpdatePhase::installing;
}

UpdateErrorCode code_of(const updater::Failure& failure) {
  return failure.kind == updater::Failure::Kind::signature ? UpdateErrorCode::signature
                                                           : UpdateErrorCode::network;
}

// The test subtracts instead of adding, so it cannot overflow itself. With a = UINT64_MAX - 3 and
// b = 10, a is greater than UINT64_MAX - 10 and the sum stays at UINT64_MAX.
uint64_t saturating_add(uint64_t a, uint64_t b) {
  return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace

Updater::Updater(updater::UpdaterSettings settings, Publish publish)
    : settings_(std::move(settings)), publish_(std::move(publish)) {
  status_.current_version = settings_.version;
  // A missing server or key is tested first, so it decides the reason even when the program was
  // not started from an AppImage either.
  if (settings_.server.empty() || settings_.public_key.empty()) {
    // The page then says that this build has no update service, however it was started, and
    // nothing is ever requested.
    status_.phase = UpdatePhase::unsupported;
    status_.unsupported_reason = UnsupportedReason::development;
  } else if (!settings_.appimage) {
    status_.phase = UpdatePhase::unsupported;
    status_.unsupported_reason = UnsupportedReason::package;
  }
}

Updater::~Updater() {
  wait_for_apply();
}

// The mutex is held during the wait, so begin_apply() cannot replace the thread meanwhile. The
// update's own thread must not come here, as it would wait for itself.
void Updater::wait_for_apply() {
  const std::lock_guard lock(thread_mutex_);
  apply_thread_.join();
}

bridge::Reply Updater::handle_request(std::string_view method, std::string_view caller,
                                      const json::Value& params) {
  const bridge::MethodRow* const row = index().find(method);
  TRY(validate_request(row, caller, params));
  return *bridge::answer_with(*this, row, caller, params);
}

// A nested type may call the updater's private methods, and the table below, which is outside the
// class, can still name its functions.
struct Updater::Answers {
  static bridge::Reply status(Updater& updater, const bridge::WindowCall&) {
    return bridge::reply(updater.snapshot());
  }
  static bridge::Reply check(Updater& updater, const bridge::WindowCall&) {
    return updater.check();
  }
  static bridge::Reply apply(Updater& updater, const bridge::WindowCall&) {
    return updater.begin_apply();
  }
  static bridge::Reply restart(Updater& updater, const bridge::WindowCall&) {
    return updater.restart();
  }
};

namespace {

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::updater;
using Answers = Updater::Answers;

constexpr auto rows = std::to_array<bridge::HostMethod<Updater>>({
    {"updater_status", Answers::status, updater, local, denied},
    {"updater_check", Answers::check, updater, local, denied, {.main_window_only = true}},
    {"updater_apply", Answers::apply, updater, local, denied, {.main_window_only = true}},
    {"updater_restart", Answers::restart, updater, local, denied, {.main_window_only = true}},
});

}  // namespace

constinit const bridge::MethodGroup Updater::methods = rows;

const bridge::MethodIndex& Updater::index() {
  static const std::array groups{&methods};
  static const bridge::MethodIndex by_name = bridge::MethodIndex::of_or_stop({groups});
  return by_name;
}

std::string Updater::status_event() const {
  return event_json("update", snapshot());
}

// Claims the work under the lock by setting the phase, then asks the server without it, so the
// status can be read during a slow request. Each way out after that sets a new phase; one that did
// not would leave later requests refused.
bridge::Reply Updater::check() {
  {
    const std::lock_guard lock(mutex_);
    if (status_.unsupported_reason) {
      return fail("Automatic updates are unavailable for this build");
    }
    if (status_.restart_required || is_running(status_.phase)) {
      return fail("An update operation is already running");
    }
    status_.phase = UpdatePhase::checking;
    status_.error.reset();
    status_.blocker.reset();
  }
  publish(snapshot());
  auto found = updater::check_for_update(settings_);
  if (!found) {
    return bridge::reply(fail_with(code_of(found.error()), found.error().message));
  }
  if (*found) {
    // An offer that was read but does not pass is told as a network error too. `pending_` and
    // `available` keep what an earlier check found.
    if (const Status valid = updater::validate_update(settings_, **found); !valid) {
      return bridge::reply(fail_with(UpdateErrorCode::network, valid.error()));
    }
  }
  return bridge::reply(change([&](UpdateStatus& status) {
    // Has to be worked out before `pending_` is replaced. If 0.8.0 was pending with its package
    // and is found again, the package stays; if 0.9.0 or nothing is found, it belongs to no
    // current offer and is dropped.
    const bool same_version = *found && pending_ && pending_->version == (*found)->version;
    if (!same_version) {
      package_.reset();
    }
    if (*found) {
      const auto& notes = (*found)->notes;
      status.available = AvailableUpdate{
          (*found)->version,
          notes ? std::optional(std::string(first_chars(*notes, max_notes_chars))) : std::nullopt};
      status.phase = UpdatePhase::available;
    } else {
      status.available.reset();
      status.phase = UpdatePhase::idle;
    }
    // Moved last, because the version and the notes are still read from `found` above.
    pending_ = std::move(*found);
  }));
}

bridge::Reply Updater::begin_apply() {
  updater::Offer offer;
  updater::Package package;
  UpdateStatus started;
  {
    const std::lock_guard lock(mutex_);
    // Tested before the unsupported reason, so an unsupported build, which never has an offer,
    // answers with this text.
    if (!pending_) {
      return fail("No update package is available");
    }
    if (status_.unsupported_reason) {
      return fail("Automatic updates are unavailable for this build");
    }
    if (status_.restart_required || is_running(status_.phase)) {
      return fail("An update operation is already running");
    }
    if (!status_.available) {
      return fail("No update is available");
    }
    status_.phase = UpdatePhase::downloading;
    status_.error.reset();
    status_.blocker.reset();
    status_.downloaded_bytes = 0;
    status_.total_bytes.reset();
    // The offer and its package leave the shared state and belong to this apply alone. Whoever
    // ends the apply must put them back if it may be tried again.
    offer = *std::exchange(pending_, std::nullopt);
    package = std::exchange(package_, nullptr);
    started = status_;
  }
  publish(started);
  {
    const std::lock_guard lock(thread_mutex_);
    // An earlier apply has already left its running phase, or the test above would have refused,
    // so this waits only for the last of its work.
    apply_thread_.join();
    apply_thread_ = Thread("corvane-update", [this, offer = std::move(offer), package] {
      apply_task(offer, package);
    });
  }
  return bridge::reply(started);
}

bridge::Reply Updater::restart() {
  if (!snapshot().restart_required) {
    return fail("The app does not require an update restart");
  }
  host_.restart();
  return bridge::null_reply();
}

// Runs on the update's own thread, with an offer and a package that the thread's function owns.
// The blocker is asked for before the download, so a blocked update fetches nothing; prepare() can
// still block after it, and then the package is kept.
void Updater::apply_task(const updater::Offer& offer, updater::Package package) {
  // Makes an exception from the host a Failed outcome, so that the apply still reaches
  // finish_apply() and the phase does not stay at a running step.
  const auto guarded = [](const std::function<ApplyOutcome()>& step) -> ApplyOutcome {
    try {
      return step();
    } catch (const std::exception& error) {
      return apply::Failed{error.what()};
    }
  };
  if (const ApplyOutcome blocker = guarded(host_.find_blocker);
      !std::holds_alternative<apply::Clear>(blocker)) {
    finish_apply(blocker, offer, package);
    return;
  }
  if (!package) {
    package = download(offer);
    if (!package) {
      return;
    }
  }
  // A kept package skips download(), and the last chunks of a fresh one may have gone untold, so
  // both counts are set from the package itself.
  change([&](UpdateStatus& status) {
    status.downloaded_bytes = package->size();
    status.total_bytes = package->size();
    status.phase = UpdatePhase::preparing;
  });
  ApplyOutcome outcome = guarded(host_.prepare);
  if (std::holds_alternative<apply::Clear>(outcome)) {
    change([](UpdateStatus& status) { status.phase = UpdatePhase::installing; });
    const Status installed =
        updater::install_package(settings_, offer, *package, *settings_.appimage);
    if (installed) {
      logger.info("updater: installed {}", offer.version);
      host_.restart();
      return;
    }
    // prepare() has shut the services down by now, so this cannot be told as Failed, which would
    // invite another try.
    outcome = apply::InstallFailed{installed.error()};
  }
  finish_apply(outcome, offer, package);
}

updater::Package Updater::download(const updater::Offer& offer) {
  uint64_t received = 0;
  Instant last_published = settings_.now();
  auto package = updater::download_package(
      settings_, offer, [&](uint64_t bytes, std::optional<uint64_t> total) {
        received = saturating_add(received, bytes);
        const Instant now = settings_.now();
        // Every chunk is counted above, but only some are told. With an interval of 100 ms, chunks
        // at 40 and 90 ms stay silent and one at 120 ms is published, so the next is due at 220
        // ms. A clock that reads earlier than the last event publishes nothing.
        if (now < last_published || now - last_published < settings_.progress_every) {
          return;
        }
        last_published = now;
        change([&](UpdateStatus& status) {
          status.downloaded_bytes = received;
          status.total_bytes = total;
        });
      });
  if (package) {
    return std::move(*package);
  }
  // The offer goes back before the phase becomes an error, so a page that retries as soon as it
  // sees the error finds it.
  change([&](UpdateStatus&) { pending_ = offer; });
  fail_with(code_of(package.error()), package.error().message);
  return nullptr;
}

void Updater::finish_apply(const ApplyOutcome& outcome, const updater::Offer& offer,
                           updater::Package package) {
  // Needs `mutex_` held by the caller. Blocked calls it inside change(), which holds the lock;
  // Failed takes the lock itself and lets go before fail_with(), which locks again.
  const auto keep = [&] {
    pending_ = offer;
    package_ = std::move(package);
  };
  std::visit(Overloaded{
                 [&](const apply::Clear&) {},
                 [&](const apply::Blocked& blocked) {
                   change([&](UpdateStatus& status) {
                     keep();
                     status.phase = UpdatePhase::available;
                     status.blocker = blocked.blocker;
                   });
                 },
                 [&](const apply::Failed& failed) {
                   {
                     const std::lock_guard lock(mutex_);
                     keep();
                   }
                   fail_with(UpdateErrorCode::persistence, failed.text);
                 },
                 [&](const apply::InstallFailed& failed) {
                   // Nothing is kept here: `restart_required` refuses every further check and
                   // apply until the program has restarted.
                   fail_with(UpdateErrorCode::install, failed.text, true);
                 },
             },
             outcome);
}

UpdateStatus Updater::fail_with(UpdateErrorCode code, std::string_view detail,
                                bool restart_required) {
  // The log gets the whole detail, the status only its first 4000 characters.
  logger.warn("updater {}: {}", json::name_of(code), detail);
  return change([&](UpdateStatus& status) {
    status.phase = restart_required ? UpdatePhase::restart_required : UpdatePhase::error;
    status.restart_required = restart_required;
    status.error = UpdateError{code, std::string(first_chars(detail, max_detail_chars))};
  });
}

// The copy is taken under the same lock as the change, so the event and the return value show
// exactly this change. `change` runs with the mutex held and must not call snapshot() or anything
// else that locks it.
template <typename Change>
UpdateStatus Updater::change(Change change) {
  UpdateStatus changed;
  {
    const std::lock_guard lock(mutex_);
    change(status_);
    changed = status_;
  }
  publish(changed);
  return changed;
}

UpdateStatus Updater::snapshot() const {
  const std::lock_guard lock(mutex_);
  return status_;
}

void Updater::publish(const UpdateStatus& status) const {
  publish_(event_json("update", status));
}

}  // namespace corvane::shell
