#pragma once

#include <functional>
#include <memory>

#include "base/channel.h"
#include "base/file.h"
#include "base/thread.h"
#include "engine/storage/message.h"

namespace corvane::engine {

class EventSink;
class StorageWriter;

// Runs a StorageWriter on the thread "corvane-storage", so that the engine never waits for the
// database. The thread has no timer: a write that failed is tried again with the next message.
// Destroying this waits for a last attempt. The sink must outlive it. When the system refuses the
// thread, the constructor throws std::runtime_error "spawn storage thread: <system error>".
class StorageThread {
 public:
  StorageThread(const Path& store_path, EventSink& sink);
  StorageThread(const StorageThread&) = delete;
  StorageThread& operator=(const StorageThread&) = delete;
  ~StorageThread();

  // False when the thread has ended.
  bool send(StorageMsg message) const { return messages_.send(std::move(message)); }

  // Closes the store, runs `delete_files`, and carries on with whatever store is there then.
  // Pending writes are discarded with the data that they belonged to, unless deleting fails.
  Status reset(const std::function<Status()>& delete_files);

 private:
  void start();
  void stop();

  // The thread's alone while it runs.
  std::unique_ptr<StorageWriter> writer_;
  Sender<StorageMsg> messages_;
  Thread thread_;
};

}  // namespace corvane::engine
