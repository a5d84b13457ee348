#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "base/channel.h"
#include "base/file.h"
#include "base/thread.h"
#include "base/wait_clock.h"
#include "engine/storage/message.h"
#include "storage/damage.h"
#include "storage/store.h"
#include "track/unsaved_tracks.h"

namespace corvane::engine {

class EventSink;
class StorageWriter;

struct StorageTiming {
  // Long enough that a store held by another program is not asked for most of the time, short
  // enough that the laps are stored soon after the disk has room again.
  Milliseconds retry{10'000};
  // How long one attempt waits for another program's lock on the store.
  Milliseconds busy = storage::Store::busy_timeout;
};

// Runs a StorageWriter on the thread "corvane-storage", so that the engine never waits for the
// database. While the store fails, it is tried again every `timing.retry` on `clock`, however many
// writes come in between, and on Retry and Barrier; the writes in between go to the journal at
// once. Whatever the store is doing, a write that it has not taken soon after being sent is
// journaled by the writer's journal keeper, on a thread that never touches the store. A track file
// that waits is tried again on the same occasions. Destroying this waits for a last attempt, which
// a failing store does not get, so that quitting never waits for its busy time-out twice. The sink
// must outlive it. When the system refuses the thread, the constructor throws std::runtime_error
// "spawn storage thread: <system error>".
//
// A damaged store, met by a write or by any request in this program, is checked as a whole once,
// and the driver is told what the check found and what to do.
class StorageThread {
 public:
  static constexpr Milliseconds retry_interval = StorageTiming().retry;

  StorageThread(const Path& store_path, EventSink& sink,
                std::shared_ptr<const WaitClock> clock = steady_wait_clock(),
                StorageTiming timing = {});
  StorageThread(const StorageThread&) = delete;
  StorageThread& operator=(const StorageThread&) = delete;
  ~StorageThread();

  // False when the thread has ended. Any thread may send.
  bool send(StorageMsg message) const;

  // Closes the store, runs `delete_files`, and carries on with whatever store is there then.
  // Pending writes are discarded with the data that they belonged to, unless deleting fails.
  Status reset(const std::function<Status()>& delete_files);

  // Closes the store, runs `replace`, and carries on with whatever store is there then. Nothing
  // that waits is discarded.
  Status replace_store(const std::function<Status()>& replace);

  // For the track libraries whose files are tried again with the laps.
  const std::shared_ptr<track::UnsavedTracks>& unsaved_tracks() const { return unsaved_tracks_; }

 private:
  void start();
  void stop();

  const std::shared_ptr<track::UnsavedTracks> unsaved_tracks_ =
      std::make_shared<track::UnsavedTracks>();
  // The thread's alone while it runs.
  std::unique_ptr<StorageWriter> writer_;
  const std::shared_ptr<const WaitClock> clock_;
  const StorageTiming timing_;
  // Guards `messages_`, which a reset replaces, against the damage check's thread.
  mutable std::mutex sending_;
  Sender<StorageMsg> messages_;
  Thread thread_;
  // Its check tells the thread of the verdict, so it ends first.
  std::optional<storage::DamageWatch> damage_;
};

}  // namespace corvane::engine
