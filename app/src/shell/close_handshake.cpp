#include "shell/close_handshake.h"

#include "engine/events.h"
#include "logging/log.h"

namespace corvane::shell {
namespace {

constexpr logging::Target logger("corvane_app_lib");

std::string save_failure_notice() {
  return engine::event_to_json(engine::notice::Error{.key = "error.saveBeforeClose"});
}

// Every window is asked, but only the main window's answer is awaited.
bool save_everything(Shell& shell) {
  if (!shell.engine_request<engine::PauseForClose>()) {
    return false;
  }
  const uint64_t request_id = shell.main_flush.begin();
  shell.subscribers.broadcast(event_json("flush", json::object("requestId", request_id)));
  return shell.main_flush.wait(request_id, shell.timeouts.window_save);
}

void close_handshake(Shell& shell) {
  const Instant start = SteadyClock::now();
  const bool saved = save_everything(shell);
  logger.info("window closing (UI save wait {:.0f} ms)", elapsed_ms(start));
  if (saved) {
    shell.platform.quit();
    return;
  }
  shell.send_engine_command(engine::EndPause{});
  shell.busy = false;
  shell.subscribers.broadcast(save_failure_notice());
}

void pane_close_handshake(Shell& shell, const std::string& label) {
  const uint64_t request_id = shell.other_flush.begin();
  shell.subscribers.send_to(
      label, event_json("flush", json::object("requestId", request_id, "pane", true)));
  if (!shell.other_flush.wait(request_id, shell.timeouts.pane_close)) {
    shell.subscribers.send_to(label, save_failure_notice());
    return;
  }
  shell.platform.post([&shell, label] {
    shell.subscribers.remove(label);
    shell.windows.destroy(label);
  });
}

}  // namespace

void request_close(Shell& shell, const std::string& label) {
  if (shell.data_operation) {
    return;
  }
  if (!is_main_window(label)) {
    shell.workers.post([&shell, label] { pane_close_handshake(shell, label); });
  } else if (!shell.busy.exchange(true)) {
    shell.windows.leave_borderless();
    shell.workers.post([&shell] { close_handshake(shell); });
  }
}

}  // namespace corvane::shell
