/*
 * Runs the engine as a cycle: wait for a command, handle all that are queued, then take one turn
 * for the source and the events due. The wait ends at the nearest deadline, so turns go on when no
 * command arrives.
 */
#include "engine/loop.h"

#include <algorithm>

#include "base/thread.h"
#include "engine/commands/handlers.h"
#include "engine/sources/source_control.h"
#include "engine/sources/source_step.h"
#include "engine/status_step.h"

namespace corvane::engine {
namespace {

// How soon a recording that has been read becomes the source.
constexpr std::chrono::milliseconds replay_load_check{20};

// A command without a JSON tag counts as internal and passes, as do two requests that have one.
bool passes_maintenance(const Command& command) {
  const bool is_internal = json::tag_of(command).empty();
  return is_internal || std::holds_alternative<RetryPersistence>(command) ||
         std::holds_alternative<RequestSnapshot>(command);
}

std::optional<Command> await_command(const EngineState& engine, Receiver<Command>& commands) {
  const Instant now = engine.now();
  // A deadline that has already passed makes this zero or negative, and the queue is then polled
  // without waiting.
  auto wait = std::min(command_wait(engine.source, now), engine.status_at + status_interval - now);
  if (engine.replays.loading()) {
    wait = std::min<SteadyClock::duration>(wait, replay_load_check);
  }
  std::optional<Command> command =
      wait > wait.zero() ? commands.receive_for(wait) : commands.try_receive();
  // With every sender gone no command could end the loop, so a Shutdown is made here.
  if (!command && commands.closed()) {
    return Shutdown{};
  }
  return command;
}

}  // namespace

bool handle_command(EngineState& engine, const Command& command) {
  if (!engine.maintenance || passes_maintenance(command)) {
    run_guarded("engine command", [&] {
      std::visit([&](const auto& request) { handle(engine, request); }, command);
    });
  }
  // Outside the guard and the maintenance check, so Shutdown ends the loop even if its handler
  // threw or was skipped.
  return !std::holds_alternative<Shutdown>(command);
}

void run_turn(EngineState& engine) {
  if (auto replay = engine.replays.take_outcome()) {
    start_replay(engine, std::move(*replay));
  }
  step_source(engine);
  engine.recording.report_failures();
  engine.publisher.update_session(engine.drive, engine.now());
  if (engine.now() - engine.status_at > status_interval) {
    periodic_status(engine);
  }
}

void run_engine_loop(EngineState& engine, Receiver<Command> commands) {
  emit_snapshot(engine);
  while (true) {
    for (auto command = await_command(engine, commands); command;
         command = commands.try_receive()) {
      if (!handle_command(engine, *command)) {
        return;
      }
    }
    run_guarded("engine turn", [&] { run_turn(engine); });
  }
}

}  // namespace corvane::engine
