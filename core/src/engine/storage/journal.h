#pragma once

#include <deque>

#include "base/file.h"
#include "engine/storage/message.h"

namespace corvane::engine {

using WriteQueue = std::deque<StorageMsg>;

// The two files beside the store that keep what the store did not take:
//   gt7.pending.json     a JSON array of the writes still to be applied, oldest first. It exists
//                        only while the store fails, and a backup refuses to start meanwhile.
//   gt7.rejected.jsonl   a line for each write that the store refused for good. Never read back.
//   gt7.pending.json.damaged, -2, -3 ...
//                        a journal that could not be read, moved out of the way as it was, so
//                        that the writes of this run can be journaled again. Never read back.
class Journal {
 public:
  explicit Journal(const Path& store_path)
      : pending_path_(with_extension(store_path, "pending.json")),
        rejected_path_(with_extension(store_path, "rejected.jsonl")) {}

  // Empty without a file. A file with any damage is refused whole.
  Result<WriteQueue> load() const;
  // Renames the journal to the first name that is free, and gives that name. Nothing is replaced.
  Result<Path> set_damaged_aside() const;
  Status save(const WriteQueue& writes) const;
  Status remove() const { return remove_file(pending_path_); }

  Status set_aside(const StorageMsg& write) const;

 private:
  Path pending_path_;
  Path rejected_path_;
};

}  // namespace corvane::engine
