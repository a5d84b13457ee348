// What the program does for the updater: tell what stands in an update's way, and bring everything
// to a safe stop before the package is installed.

#include "application/application.h"
#include "base/text.h"

namespace corvane::application {
namespace {

constexpr std::string_view engine_prefix = "engine maintenance: ";

// The engine's answer to one of its update questions.
shell::ApplyOutcome engine_answer(const Status& answer) {
  if (answer) {
    return shell::apply::Clear{};
  }
  // The engine names what blocks it by fixed codes. These two become Blocked, and any other error
  // becomes Failed.
  if (answer.error() == "update.session") {
    return shell::apply::Blocked{shell::UpdateBlocker::session};
  }
  if (answer.error() == "update.recording") {
    return shell::apply::Blocked{shell::UpdateBlocker::recording};
  }
  std::string_view text = answer.error();
  // For example, "engine maintenance: disk full" is reported as "disk full"; text without the
  // prefix stays whole.
  if (text.starts_with(engine_prefix)) {
    text.remove_prefix(engine_prefix.size());
  }
  return shell::apply::Failed{std::string(text)};
}

bool is_clear(const shell::ApplyOutcome& outcome) {
  return std::holds_alternative<shell::apply::Clear>(outcome);
}

}  // namespace

// The callbacks hold this, so the application must outlive whoever keeps them.
shell::UpdateHost Application::update_host() {
  return {
      .find_blocker = [this] { return find_update_blocker(); },
      .prepare = [this] { return prepare_update(); },
      .restart = [this] { restart_for_update(); },
  };
}

// Claims nothing, so the answer may be out of date at once. That is why prepare_update checks
// again while it holds the data.
shell::ApplyOutcome Application::find_update_blocker() {
  if (shell_.data_operation) {
    return shell::apply::Blocked{shell::UpdateBlocker::maintenance};
  }
  if (shell_.busy) {
    return shell::apply::Blocked{shell::UpdateBlocker::closing};
  }
  if (linked()) {
    return shell::apply::Blocked{shell::UpdateBlocker::remote};
  }
  return engine_answer(shell_.engine_request<engine::QueryUpdateBlocker>());
}

shell::ApplyOutcome Application::prepare_update() {
  // A claim that failed holds nothing, so this return must not end the data operation.
  if (const Status claimed = shell_.claim_data(); !claimed) {
    return shell::apply::Blocked{claimed.error() == shell::closing_window
                                     ? shell::UpdateBlocker::closing
                                     : shell::UpdateBlocker::maintenance};
  }
  // Gathers the early returns and the exceptions into one outcome, so that the claim is given back
  // in a single place.
  shell::ApplyOutcome held = [this]() -> shell::ApplyOutcome {
    try {
      if (linked()) {
        return shell::apply::Blocked{shell::UpdateBlocker::remote};
      }
      if (auto paused = engine_answer(shell_.engine_request<engine::PrepareUpdate>());
          !is_clear(paused)) {
        return paused;
      }
      if (const Status saved = shell_.save_windows(); !saved) {
        return shell::apply::Failed{saved.error()};
      }
      if (const Status closed = shell_.data_gate.close_and_wait(shell_.timeouts.running_writes);
          !closed) {
        return shell::apply::Failed{closed.error()};
      }
      // An engineer may have been let in while the windows saved.
      if (linked()) {
        return shell::apply::Blocked{shell::UpdateBlocker::remote};
      }
      // The engine is asked again too, as its first answer is older than the windows' save.
      if (auto paused = engine_answer(shell_.engine_request<engine::PrepareUpdate>());
          !is_clear(paused)) {
        return paused;
      }
      // The windows' places are kept before anything stops, so that an install that goes wrong
      // does not lose them.
      if (const Status placed = shell_.save_window_state(); !placed) {
        return shell::apply::Failed{placed.error()};
      }
      return shell::apply::Clear{};
    } catch (const std::exception& error) {
      return shell::apply::Failed{error.what()};
    }
  }();
  // Nothing has been stopped yet, so giving the claim back lets the app go on.
  if (!is_clear(held)) {
    shell_.end_data_operation();
    return held;
  }
  // No way back from here: the claim is kept on both returns below. A failure is InstallFailed and
  // not Failed, because some services may already be down.
  shell_.maintenance = true;
  try {
    stop_services();
  } catch (const std::exception& error) {
    return shell::apply::InstallFailed{error.what()};
  }
  return held;
}

// Any role but off counts, so sharing blocks an update even before an engineer has joined.
bool Application::linked() const {
  return remote_->status().role != remote::RemoteRole::off;
}

// If one step throws, those after it are skipped, and prepare_update reports the error.
void Application::stop_services() {
  overlay_->stop();
  discord_->bot->stop();
  remote_->stop_sharing();
  remote_->disconnect();
  engine_.shutdown();
}

// The flag is set before quit, so that it can be read as soon as the loop has ended.
void Application::restart_for_update() {
  restart_requested_ = true;
  shell_.platform.quit();
}

}  // namespace corvane::application
