#pragma once

#include <functional>
#include <memory>

#include "base/thread.h"
#include "engine/command.h"
#include "engine/config.h"
#include "engine/events.h"

// The engine is one thread, "corvane-engine", that owns all live state: it reads one source of
// telemetry, turns what arrives into frames, follows the session, and feeds the storage and
// recorder threads. Commands go in and events come out; nothing else reaches it.
namespace corvane::engine {

class EngineHandle {
 public:
  EngineHandle(CommandSender commands, Thread thread)
      : commands_(std::move(commands)), thread_(std::move(thread)) {}
  EngineHandle(EngineHandle&&) = default;
  EngineHandle& operator=(EngineHandle&&) = delete;
  ~EngineHandle() { shutdown(); }

  // Copy it for each thread that sends.
  const CommandSender& commands() const { return commands_; }

  // Waits until the source is stopped, the recording is complete and every write is stored or
  // journaled. A second call does nothing.
  void shutdown() {
    commands_.send(Shutdown{});
    thread_.join();
  }

 private:
  CommandSender commands_;
  Thread thread_;
};

// The engine begins idle, and sends its whole state at once. Returns once the engine has started
// its storage and recorder threads. When the system refuses one of the three, throws
// std::runtime_error with "spawn engine thread", "spawn storage thread" or "spawn recorder thread"
// and the system's error: the program cannot run without them.
EngineHandle spawn_engine_thread(EngineConfig config, std::shared_ptr<EventSink> sink);

// Runs `delete_files` while the engine holds no file of the data folder open, and gives its result.
// The stored session and a recording end first. On success, writes that were still pending are
// discarded with their journal. A running source goes on, in a new session and into a new store.
// `delete_files` runs on the engine thread while the caller waits, and never if `send` drops the
// command.
Status reset_data(const std::function<void(Command)>& send, std::function<Status()> delete_files);

// Runs `replace` while the engine holds no connection to the store, so that it may put another
// file in the store's place, and gives its result. Nothing that waits to be stored is lost: it is
// stored in whatever store is there then. `replace` runs on the engine thread while the caller
// waits, and never if `send` drops the command.
Status replace_store(const std::function<void(Command)>& send, std::function<Status()> replace);

}  // namespace corvane::engine
