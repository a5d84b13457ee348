#pragma once

#include <optional>
#include <vector>

#include "engine/events.h"
#include "engine/storage/journal.h"
#include "storage/store.h"

namespace corvane::engine {

// Applies the live session's writes to the store, strictly in order, and loses none: what the store
// cannot take now stays queued and journaled, ahead of everything newer and across a restart. Only
// a write that the store will never take is set aside, so that it does not block the rest.
// Every outcome is told in a persistence notice. The sink must outlive the writer.
class StorageWriter {
 public:
  StorageWriter(const Path& store_path, EventSink& sink)
      : store_path_(store_path), journal_(store_path), sink_(sink) {}

  void enqueue(StorageMsg write) { queue_.push_back(std::move(write)); }

  // One attempt at the whole queue; it stops at the first write that has to wait. The first
  // attempts also read the journal of an earlier run and open the store.
  Status process_queue();

  // For a window that starts: repeats the notice of a failure that still lasts, and tells once of
  // a damaged journal set aside, or of a store that can only be read, before any window was there
  // to hear it.
  void answer_snapshot();

  // The next attempt opens the store again.
  void close_store() { store_.reset(); }

  // Forgets the queue and deletes the journal.
  Status discard_pending();

 private:
  Status drain();
  Status load_journal();
  void tell_when_heard(notice::Error said);
  Status open_store();
  Status write_front();
  void pop_front();
  void set_aside(const StorageMsg& write, const std::string& reason);
  void announce_end(const std::string& session_id);
  void report_failure(const std::string& text);
  void repeat_failure();
  void report_saved(const WriteTarget& target);

  Path store_path_;
  Journal journal_;
  EventSink& sink_;
  WriteQueue queue_;
  std::optional<storage::Store> store_;
  bool journal_loaded_ = false;
  std::optional<notice::Persistence> last_failure_;
  // Notices sent before the first Snapshot reach no window.
  bool window_listens_ = false;
  std::vector<notice::Error> untold_;
};

}  // namespace corvane::engine
