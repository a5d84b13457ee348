/*
 * Takes the app's data from the engine and the pages for a backup or a restore, and gives it back
 * afterwards. A data operation claims two flags, pauses the engine, has the windows save one by
 * one and then closes the data gate; end_data_operation() undoes all of it, also after a failure
 * half way. The waits have time limits, so an engine or a window that stays silent ends in an
 * error.
 */
#include "shell/shell.h"

#include "engine/events.h"
#include "track/pack/registry.h"
#include "track/world/pack.h"

namespace corvane::shell {
namespace {

// Far more than a page has in flight; each open dialog holds one.
constexpr size_t max_workers = 64;

}  // namespace

// The parameter data_dir is empty once moved from, so the window state path is built from
// this->data_dir. The updater's callback uses `subscribers`, which is declared earlier and so
// outlives the updater and an apply it still waits for.
Shell::Shell(Path data_dir, platform::Platform& platform, platform::WindowEvents events,
             Timeouts timeouts, updater::UpdaterSettings updates)
    : data_dir(std::move(data_dir)),
      timeouts(timeouts),
      platform(platform),
      windows(platform, std::move(events), this->data_dir / ".window-state.json"),
      updater(std::move(updates),
              [this](const std::string& event) { send_to_main_windows(event); }),
      workers("corvane-request", max_workers) {}

void Shell::send_to_main_windows(const std::string& event) {
  for (const std::string& label : subscribers.labels()) {
    if (is_main_window(label)) {
      subscribers.send_to(label, event);
    }
  }
}

// No answer means either that the time ran out or that the engine dropped its end of the channel;
// closed() tells the two apart for the message.
Status Shell::await_engine(Receiver<Status>& reply) const {
  if (auto answer = reply.receive_for(timeouts.engine)) {
    return std::move(*answer);
  }
  return fail("engine maintenance: {}", reply.closed()
                                            ? "channel is empty and sending half is closed"
                                            : "timed out waiting on channel");
}

Status Shell::begin_data_operation() {
  // A refused claim returns here and must not reach end_data_operation(), which would clear flags
  // that another operation or a closing window holds. From the next step on, a failure has to be
  // undone.
  TRY(claim_data());
  Status held = [this]() -> Status {
    TRY(engine_request<engine::PauseForMaintenance>());
    TRY(save_windows());
    return hold_requests();
  }();
  if (!held) {
    end_data_operation();
  }
  return held;
}

Status Shell::claim_data() {
  if (data_operation.exchange(true)) {
    return fail("a data operation is already running");
  }
  if (busy.exchange(true)) {
    // The first flag was won but the second was not, so it is given back; otherwise later
    // operations would be refused for good.
    data_operation = false;
    return fail(std::string(closing_window));
  }
  subscribers.broadcast(engine::event_to_json(engine::notice::Maintenance{.active = true}));
  return {};
}

Status Shell::save_window_state() {
  auto [reply_to, reply] = make_channel<Status>();
  platform.post([this, reply_to = std::move(reply_to)] {
    // An exception is turned into an answer, so that the waiting thread learns the reason instead
    // of running into its time limit. That thread cannot be the main one, which has to run this
    // task.
    try {
      reply_to.try_send(windows.save_state());
    } catch (const std::exception& error) {
      reply_to.try_send(fail("could not remember the windows' places: {}", error.what()));
    }
  });
  if (auto saved = reply.receive_for(timeouts.engine)) {
    return std::move(*saved);
  }
  return fail("could not remember the windows' places in time");
}

Status Shell::save_windows() {
  for (const std::string& label : subscribers.labels()) {
    // Windows other than the main ones share one slot, so they are asked in turn and not all at
    // once. The limit counts for each window: with the default of 12 s, three windows can take up
    // to 36 s.
    FlushSlot& slot = flush_slot(label);
    const uint64_t request_id = slot.begin();
    subscribers.send_to(label, event_json("flush", json::object("requestId", request_id)));
    if (!slot.wait(request_id, timeouts.window_save)) {
      return fail("could not save window {}", label);
    }
  }
  return {};
}

Status Shell::hold_requests() {
  TRY(data_gate.close_and_wait(timeouts.running_writes));
  // The app's data is not what the windows show; the gate stays closed until the end.
  if (is_following()) {
    return fail(std::string(backup_while_following));
  }
  maintenance = true;
  return {};
}

// The order matters. The caches go first, so that no page reloads old packs after a restore.
// `data_operation` is cleared last because claim_data() takes it first: cleared before `busy`, it
// would let a new operation in only to be told that a window is closing.
void Shell::end_data_operation(const std::optional<engine::RestoreReport>& report) {
  if (report) {
    track::clear_pack_cache();
    track::clear_world_cache();
  }
  // A late answer to one of this operation's requests must match nothing.
  main_flush.begin();
  other_flush.begin();
  // The pages reload their data as soon as they are told, so requests are let in first.
  send_engine_command(engine::EndPause{});
  data_gate.reopen();
  maintenance = false;
  if (report) {
    subscribers.broadcast(engine::event_to_json(engine::notice::DataRestored{*report}));
  }
  subscribers.broadcast(engine::event_to_json(engine::notice::Maintenance{.active = false}));
  busy = false;
  data_operation = false;
}

}  // namespace corvane::shell
