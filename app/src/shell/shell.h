#pragma once

#include <atomic>
#include <optional>

#include "base/worker_pool.h"
#include "engine/command.h"
#include "engine/notice.h"
#include "remote/data_gate.h"
#include "shell/flush_slot.h"
#include "shell/frame_gate.h"
#include "shell/subscriber_registry.h"
#include "shell/updater.h"
#include "shell/windows.h"

namespace corvane::shell {

// What claim_data() answers while the main window's close handshake runs.
inline constexpr std::string_view closing_window = "a window is closing";

// A backup, a preview or a restore would mix the followed driver's data with the user's own.
inline constexpr std::string_view backup_while_following =
    "backup unavailable while following a driver";

// How long the shell waits for each of the others before it gives up.
struct Timeouts {
  Milliseconds engine{12'000};
  Milliseconds window_save{12'000};
  Milliseconds pane_close{6'000};
  Milliseconds running_writes{12'000};
};

// The state that requests, native methods and services share: the windows and their channels, the
// way to the engine, and the flags that keep closing and data operations apart. Everything but
// `windows` may be used from any thread.
struct Shell {
  Shell(Path data_dir, platform::Platform& platform, platform::WindowEvents events,
        Timeouts timeouts = {},
        updater::UpdaterSettings updates = updater::build_updater_settings());

  // A command for an engine that has ended is dropped.
  void send_engine_command(engine::Command command) const { engine.send(std::move(command)); }

  // Sends one of the commands that the engine answers, and waits for that answer.
  template <typename Request>
  Status engine_request() const {
    auto [reply_to, reply] = make_channel<Status>();
    if (!engine.send(Request{std::move(reply_to)})) {
      return fail("sending on a closed channel");
    }
    return await_engine(reply);
  }

  FlushSlot& flush_slot(std::string_view label) {
    return is_main_window(label) ? main_flush : other_flush;
  }

  // Takes the app's data for a backup or a restore: the engine has stored everything and stopped
  // its source, every window has saved, running requests have ended and new ones are refused.
  // It waits for all of those, so it is not for the main thread. After success, and only then,
  // call end_data_operation() once.
  Status begin_data_operation();
  // The report of a successful restore is passed on to the windows.
  void end_data_operation(const std::optional<engine::RestoreReport>& report = {});

  // The steps of begin_data_operation(), for the updater, which pauses the engine in its own way.
  // When one after claim_data() fails, end_data_operation() gives everything back.
  Status claim_data();
  Status save_windows();
  // Writes where the windows are, on the main thread, and waits for it.
  Status save_window_state();
  Status hold_requests();

  const Path data_dir;
  const Timeouts timeouts;
  platform::Platform& platform;
  Windows windows;
  SubscriberRegistry subscribers;
  FrameGate frame_gate;
  FlushSlot main_flush;
  FlushSlot other_flush;
  remote::DataGate data_gate;
  Updater updater;
  // Set once, before the first window opens.
  engine::CommandSender engine;
  // Set while the windows show a followed driver's session; none before the link is set up.
  const std::atomic<bool>* following = nullptr;
  bool is_following() const { return following != nullptr && following->load(); }

  // A data operation has begun: no window may close.
  std::atomic<bool> data_operation = false;
  // It holds the data: requests are refused.
  std::atomic<bool> maintenance = false;
  // Held by the main window's close handshake or by a data operation, never by both.
  std::atomic<bool> busy = false;

  // For requests and whatever else must not block the main thread.
  WorkerPool workers;

 private:
  void send_to_main_windows(const std::string& event);
  Status await_engine(Receiver<Status>& reply) const;
};

}  // namespace corvane::shell
