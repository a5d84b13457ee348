#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/storage/journal.h"
#include "engine/storage/journal_keeper.h"
#include "storage/store.h"
#include "track/unsaved_tracks.h"

namespace corvane::engine {

// Applies the live session's writes to the store, strictly in order, and loses none: what the store
// cannot take now stays queued and journaled, ahead of everything newer and across a restart. Only
// a write that the store will never take is set aside, so that it does not block the rest.
// Every outcome is told in a persistence notice. The sink must outlive the writer.
//
// Its journal keeper holds a copy of every write queued, and journals on a thread of its own each
// that the store has not taken soon after it was sent, however long the store keeps an attempt
// busy (its lock's wait is up to `busy_timeout`). Each write that the store takes is marked
// there, and the journal goes once it holds nothing untaken.
//
// Once the store has failed, writes go to the journal as they come, without waiting for a store
// that may take its whole busy time-out to answer each; the store is tried again only when asked.
// When even the journal cannot be written, the driver is told how many laps are held in memory
// only, and told again once they are on disk.
//
// The track files that could not be written are tried again at each attempt, after the queue,
// whatever the store answers, and last when the program quits.
class StorageWriter {
 public:
  StorageWriter(const Path& store_path, EventSink& sink,
                std::shared_ptr<track::UnsavedTracks> unsaved_tracks,
                Milliseconds busy_timeout = storage::Store::busy_timeout)
      : store_path_(store_path),
        keeper_(std::make_unique<JournalKeeper>(store_path)),
        sink_(sink),
        unsaved_tracks_(std::move(unsaved_tracks)),
        busy_timeout_(busy_timeout) {}

  // Any thread may hand the keeper a write, which it then holds for this writer: each write must
  // be held, in the order in which it is queued here.
  JournalKeeper& journal_keeper() { return *keeper_; }

  // Holds the write and queues it.
  void enqueue(StorageMsg write);
  // Queues a write that the keeper holds already.
  void enqueue_held(StorageMsg write) { queue_.push_back(std::move(write)); }

  // Queues the write, then tries the store; while it fails, journals the queue instead.
  void accept(StorageMsg write);
  void accept_held(StorageMsg write);

  // One attempt at the whole queue; it stops at the first write that has to wait. The first
  // attempts also read the journal of an earlier run and open the store.
  Status process_queue();

  // Whether the last attempt failed, so that the writes wait for the next one.
  bool failing() const { return last_failure_.has_value(); }
  // Whether trying again later may store what waits: a store opened read-only never takes the
  // laps, but a track file may find room.
  bool may_recover() const {
    return (failing() && !(store_ && store_->read_only())) || unsaved_tracks_->count() > 0;
  }

  // For a program that quits: a last attempt unless the store is failing, then the journal, and
  // the laps that are still not stored are counted in the log; so are the track files.
  void finish();

  // For a window that starts: repeats the notice of a failure that still lasts, and tells once of
  // a damaged journal set aside, or of a store that can only be read, before any window was there
  // to hear it.
  void answer_snapshot();

  // Tells the window, or the first window that opens.
  void tell_when_heard(notice::Error said);

  // The next attempt opens the store again.
  void close_store() { store_.reset(); }

  // Forgets the queue and the track files that wait, and deletes the journal.
  Status discard_pending();

 private:
  Status drain();
  Status load_journal();
  // What the attempt that failed was doing, for the log.
  std::string attempt_name() const;
  Status open_store();
  Status write_front();
  void pop_front();
  void set_aside(const StorageMsg& write, const std::string& reason);
  void announce_end(const std::string& session_id);
  void report_failure(const std::string& text);
  // Whether the queue is on disk now, in the journal, or empty.
  [[nodiscard]] bool journal_queue();
  void tell_held_laps(size_t laps, const std::string& error);
  void repeat_failure();
  void report_saved(const WriteTarget& target, bool race_only = false);

  Path store_path_;
  std::unique_ptr<JournalKeeper> keeper_;
  EventSink& sink_;
  const std::shared_ptr<track::UnsavedTracks> unsaved_tracks_;
  WriteQueue queue_;
  std::optional<storage::Store> store_;
  bool journal_loaded_ = false;
  std::optional<notice::Persistence> last_failure_;
  // Notices sent before the first Snapshot reach no window.
  bool window_listens_ = false;
  std::vector<notice::Error> untold_;
  // The laps held that the journal lacked when it last failed to be written; 0 while it is written.
  size_t held_in_memory_ = 0;
  // The last attempt met a damaged store, which was reported.
  bool damage_met_ = false;
  Milliseconds busy_timeout_;
};

}  // namespace corvane::engine
