#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>

#include "base/file.h"
#include "engine/storage/message.h"

namespace corvane::engine {

using WriteQueue = std::deque<StorageMsg>;

// The two files beside the store that keep what the store did not take:
//   gt7.pending.json     the writes still to be applied, oldest first. It exists only while writes
//                        wait for the store, and a backup refuses to start meanwhile.
//   gt7.rejected.jsonl   a line for each write that the store refused for good. Never read back.
//   gt7.pending.json.damaged, -2, -3 ...
//                        a journal that could not be read, moved out of the way as it was, so
//                        that the writes of this run can be journaled again. Never read back.
//
// The journal keeps the name it had as a JSON array of write records, which is what an earlier
// version left behind: such a file is still read, and replaced by the form below when written.
//
//   magic                "CVJRNL1\n"
//   then records, each   u32 length of the body, u32 CRC-32 of the body, the body
//   body of a write      `record_write`, u32 length, the write's JSON record; for a lap, without
//                        its samples and trace, which follow as three more u32-length-prefixed
//                        parts: the sample blob, the trace blob, the analysis JSON (empty: none)
//   body of a taking     `record_taken`, u64: the store has taken this many of the file's writes,
//                        counted from its first
// All numbers are little-endian. Records are only appended: a write costs what it adds, whatever
// the journal already holds. A lap's blobs are not compressed here, so as to be on disk within
// milliseconds of its end: some 800 kB for a lap of Spa, a third more than in the store.
//
// Damage: a kill or a full disk can cut the last record short. Such an end is cut off before
// anything is appended, and the records before it are the journal. A record in the middle that
// fails its checksum loses that record alone: it is skipped by its length, or the next whole
// record is searched for, the damaged file is kept aside as `.damaged`, and what it still holds is
// journaled anew. A whole record that does not read (and an old array with any fault) refuses the
// file whole, which is then set aside.
//
// The journal remembers the file it last read or wrote. One it does not know was written by
// another program on the same folder, and holds writes that nobody else has: it must be read
// before it is replaced or removed.
class Journal {
 public:
  static constexpr std::string_view magic = "CVJRNL1\n";
  static constexpr uint8_t record_write = 1;
  static constexpr uint8_t record_taken = 2;

  explicit Journal(const Path& store_path)
      : pending_path_(with_extension(store_path, "pending.json")) {}

  // The writes that the store has not taken; empty without a file.
  Result<WriteQueue> load();
  // Renames the journal to the first name that is free, and gives that name. Nothing is replaced.
  Result<Path> set_damaged_aside();
  // Replaces the journal with one that holds `writes`.
  Status save(const WriteQueue& writes);
  Status write_anew(std::span<const StorageMsg* const> writes);
  Status remove();

  // Whether the file is the one last loaded or saved here, whole and in the appended form, so
  // that the two below may add to it.
  bool appendable() const;
  // Adds writes after those the journal holds. On disk once this returns.
  Status append(const StorageMsg& write);
  Status append(std::span<const StorageMsg* const> writes);
  // The store has taken the oldest write, or `count` of them, that the journal holds.
  Status take_oldest();
  Status take(uint64_t count);
  // The writes of an appendable file that are not taken yet.
  uint64_t untaken() const;

  // There is a journal, and it is not the one that was last read or written here.
  bool written_elsewhere() const;

  // Adds the write to gt7.rejected.jsonl.
  static Status set_aside(const Path& store_path, const StorageMsg& write);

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
  Result<WriteQueue> load_appended(ByteView content);
  Status add(ByteView records);
  void forget();

  Path pending_path_;
  std::optional<Stamp> known_;
  bool appendable_ = false;
  // The writes in the file, and how many of them the store has taken.
  uint64_t written_ = 0;
  uint64_t taken_ = 0;
};

}  // namespace corvane::engine
