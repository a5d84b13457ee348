#pragma once

#include <cstdint>
#include <vector>

#include "base/file.h"
#include "base/result.h"

namespace corvane::backup {

// A file that is deleted when the guard is dropped, unless it was kept. A failure to delete is
// ignored.
class TempFileGuard {
 public:
  explicit TempFileGuard(Path path) : path_(std::move(path)) {}
  TempFileGuard(TempFileGuard&& other) noexcept
      : path_(std::move(other.path_)), keep_(std::exchange(other.keep_, true)) {}
  TempFileGuard& operator=(TempFileGuard&&) = delete;
  ~TempFileGuard();

  const Path& path() const { return path_; }
  void keep() { keep_ = true; }

 private:
  Path path_;
  bool keep_ = false;
};

// corvane-<prefix>-<uuid>.db in the system's temporary folder (TMPDIR, else /tmp).
TempFileGuard temp_db_path(std::string_view prefix);

// .<file name>.<uuid>.tmp beside the destination.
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
