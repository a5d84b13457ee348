/*
 * Starts the engine on its own thread and offers two blocking calls that run file work there. The
 * starter waits on a one-off channel until the engine is built or has failed, so a failure on the
 * new thread is thrown on the caller's. reset_data and replace_store put a reply channel into
 * their command and wait for the answer in the same way.
 */
#include "engine/engine.h"

#include <optional>
#include <stdexcept>
#include <utility>

#include "base/thread.h"
#include "engine/loop.h"

namespace corvane::engine {

EngineHandle spawn_engine_thread(EngineConfig config, std::shared_ptr<EventSink> sink) {
  auto channel = make_channel<Command>();
  auto [started, start] = make_channel<Status>();
  Thread thread("corvane-engine", "spawn engine thread",
                [config = std::move(config), sink = std::move(sink), started = std::move(started),
                 commands = std::move(channel.second)]() mutable {
                  // Built on the engine thread itself, so the error has to be carried over by
                  // channel; an exception that left the thread would end the program.
                  std::optional<EngineState> engine;
                  try {
                    engine.emplace(std::move(config), *sink, SteadyClock::now);
                  } catch (const std::exception& error) {
                    started.send(fail(error.what()));
                    return;
                  }
                  // The caller is released here, before the first session is opened, so slow
                  // loading does not hold up the start.
                  std::exchange(started, {}).send({});
                  // Commands wait in the channel meanwhile. Without its tracks the engine still
                  // records; it only cannot name the track.
                  run_guarded("the engine's first session", [&] { engine->open_first_session(); });
                  run_engine_loop(*engine, std::move(commands));
                });
  const Status outcome = start.receive().value_or(fail("the engine ended as it started"));
  if (!outcome) {
    // The thread has ended or is about to, and must be joined before its handle goes away with the
    // exception.
    thread.join();
    throw std::runtime_error(outcome.error());
  }
  return {std::move(channel.first), std::move(thread)};
}

// If the command is dropped, the reply sender goes with it and the wait ends with the fallback
// error. Called on the engine thread, this would wait for itself.
Status reset_data(const std::function<void(Command)>& send, std::function<Status()> delete_files) {
  auto [reply_to, answers] = make_channel<Status>();
  send(ResetData{std::move(delete_files), std::move(reply_to)});
  return answers.receive().value_or(fail("the engine has stopped"));
}

Status replace_store(const std::function<void(Command)>& send, std::function<Status()> replace) {
  auto [reply_to, answers] = make_channel<Status>();
  send(ReplaceStore{std::move(replace), std::move(reply_to)});
  return answers.receive().value_or(fail("the engine has stopped"));
}

}  // namespace corvane::engine
