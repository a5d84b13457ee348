#pragma once

#include <cstdint>
#include <deque>
#include <optional>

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
//
// The journal remembers the file it last read or wrote. One it does not know was written by
// another program on the same folder, and holds writes that nobody else has: it must be read
// before it is replaced or removed.
class Journal {
 public:
  explicit Journal(const Path& store_path)
      : pending_path_(with_extension(store_path, "pending.json")),
        rejected_path_(with_extension(store_path, "rejected.jsonl")) {}

  // Empty without a file. A file with any damage is refused whole.
  Result<WriteQueue> load();
  // Renames the journal to the first name that is free, and gives that name. Nothing is replaced.
  Result<Path> set_damaged_aside();
  Status save(const WriteQueue& writes);
  Status remove();

  // There is a journal, and it is not the one that was last read or written here.
  bool written_elsewhere() const;

  Status set_aside(const StorageMsg& write) const;

  // What tells one journal file from another: a replacement is a new file, and an edit in place
  // changes its size or time.
  struct Stamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modified_ns = 0;

    bool operator==(const Stamp&) const = default;
  };

 private:
  Path pending_path_;
  Path rejected_path_;
  std::optional<Stamp> known_;
};

}  // namespace corvane::engine
