#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "base/file.h"
#include "base/thread.h"
#include "engine/storage/journal.h"

namespace corvane::engine {

// Keeps the journal on a thread of its own, "corvane-journal", which never touches the store, so
// that a write is on disk soon after it is sent whatever the store is doing: a slow commit, a
// migration, another program's lock. It holds a copy of every write sent to the store, in the
// order sent; the store's thread takes them, oldest first, as it stores or sets each aside. A
// write still held `grace` after it was sent is appended to the journal, and so is everything
// held before it; the journal goes once every write in it is taken. A store that keeps up never
// lets a write wait that long, and no journal is written.
//
// The storage thread works with it through the calls below that wait for the answer: they run on
// this thread, the journal's one owner, between its own appends.
class JournalKeeper {
 public:
  static constexpr Milliseconds default_grace{50};

  explicit JournalKeeper(const Path& store_path, Milliseconds grace = default_grace);
  JournalKeeper(const JournalKeeper&) = delete;
  JournalKeeper& operator=(const JournalKeeper&) = delete;
  // Journals whatever is held and not taken, for the next start.
  ~JournalKeeper();

  // Any thread, in the order in which the store's thread will take the writes.
  void hold(StorageMsg write);
  // The newest write held never reached the store's thread after all.
  void drop_newest();
  // The store's thread stored the oldest write held, or set it aside.
  void take_oldest();

  // Hands on the writes of a journal that another program on the folder wrote, to be sent to the
  // store after those held. Without it, such a journal is never replaced, and nothing more is
  // journaled while it is there.
  void on_foreign_writes(std::function<void(WriteQueue)> forward);

  struct Earlier {
    // Oldest first; they count as held, ahead of everything held already.
    WriteQueue writes;
    // A journal that could not be read is moved here, with the reason.
    std::optional<Path> set_aside;
    std::string why;
  };
  // Reads the journal left by an earlier run, once. Fails when it cannot be read nor moved aside:
  // it is then never written over, and nothing is journaled until it is read.
  Result<Earlier> load();

  struct OnDisk {
    Status written;
    // The laps held that are on disk nowhere.
    size_t laps_in_memory = 0;
  };
  // Journals every write held, however recent.
  OnDisk journal_now();

  // Marks the takings, and removes the journal when it holds nothing untaken.
  Status settle();

  // Forgets every write held, and removes the journal.
  Status discard();

 private:
  struct Held {
    StorageMsg write;
    std::chrono::steady_clock::time_point sent;
  };

  void run();
  // Runs on this thread and gives its result.
  template <typename Work>
  auto ask(Work work) -> decltype(work());

  // The rest run on this thread alone, without the lock unless they say so.
  Status mark_takings();
  Status remove_when_done();
  Status journal_held(bool all);
  Status take_in_foreign();
  size_t laps_in_memory() const;
  std::optional<std::chrono::steady_clock::time_point> next_due() const;

  Journal journal_;
  const Milliseconds grace_;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Guarded by the lock; only this thread removes from `held_`, so that it may read an entry
  // without the lock while it writes it out.
  std::deque<Held> held_;
  size_t takings_ = 0;
  size_t dropped_ = 0;
  std::deque<std::packaged_task<void()>> work_;
  bool stopping_ = false;
  std::function<void(WriteQueue)> forward_;

  // This thread's alone.
  bool loaded_ = false;
  // The oldest writes held that the journal holds.
  size_t on_disk_ = 0;
  // Writes taken from the journal that it does not say so yet.
  size_t unmarked_ = 0;
  // A failed write is not tried again before this.
  std::chrono::steady_clock::time_point retry_at_{};
  bool failure_logged_ = false;

  Thread thread_;
};

}  // namespace corvane::engine
