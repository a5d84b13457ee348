#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "base/file.h"
#include "base/held_path.h"
#include "base/result.h"

namespace corvane::backup {

// A new file, held by this process (see HeldPath) while the guard lives and deleted when the
// guard is dropped, unless it was kept, with any journal that SQLite left beside it. A failure to
// delete is ignored.
class TempFileGuard {
 public:
  // Creates the file, empty, at a fresh name from `new_name`.
  static Result<TempFileGuard> create(const std::function<Path()>& new_name, int mode);
  TempFileGuard(TempFileGuard&&) noexcept = default;
  TempFileGuard& operator=(TempFileGuard&&) = delete;
  ~TempFileGuard();

  const Path& path() const { return file_.path(); }
  void keep() { keep_ = true; }

 private:
  explicit TempFileGuard(HeldPath file) : file_(std::move(file)) {}

  HeldPath file_;
  bool keep_ = false;
};

// The system's temporary folder: TMPDIR, else /tmp.
Path temporary_folder();

// A new, empty, private corvane-<prefix>-<uuid>.db in the temporary folder, for a database.
Result<TempFileGuard> temp_db_path(std::string_view prefix);

// Removes from `folder` the databases of temp_db_path() that nobody holds, which a killed program
// left, and their journals. Those of another running program stay. Run it before this process
// holds any: closing the descriptor that tried one would drop this process's database locks on
// it.
void remove_abandoned_temp_dbs(const Path& folder);

// A new, empty .<file name>.<uuid>.tmp beside the destination.
Result<TempFileGuard> archive_temp_path(const Path& destination);

// Wall-clock milliseconds since 1970-01-01 UTC; 0 before it.
uint64_t now_ms();

// Refuses while gt7.pending.json lies beside gt7.db: the store still has queued writes.
Status check_pending_journal(const Path& data_dir);

// Deletes each file, ignoring every failure.
void remove_files(const std::vector<Path>& paths);

// Copies from the source's position until it ends or `max_bytes` were copied, and gives the number
// of bytes copied: a caller that asks for one byte more than it allows learns that the source is
// too large without reading it to its end. The kernel copies file to file where the two files let
// it; otherwise the bytes pass through a small buffer.
Result<uint64_t> copy_limited(File& source, File& destination, uint64_t max_bytes);

// Replaces `destination` by a copy of `source` that is on disk: the copy goes to a temporary file
// beside the destination, is synced and renamed over it, so a failed copy leaves the earlier file
// whole.
Status copy_to_destination(const Path& source, const Path& destination);

}  // namespace corvane::backup
