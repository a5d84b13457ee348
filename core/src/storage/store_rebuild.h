#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "storage/backup_merge.h"

namespace corvane::storage {

struct RebuiltStore {
  // What the backup added to what the damaged store still held.
  BackupMergeSummary merge;
  // Rows of the damaged store carried into the new one.
  uint64_t rows_kept = 0;
  // Rows of the damaged store that could not be read, or that belonged to a row that could not.
  uint64_t rows_lost = 0;
  // Where the damaged store is kept, never read again by the program.
  std::filesystem::path damaged;
};

// Puts a store built anew in place of the damaged store at `file`: first every row of it that can
// still be read, row by row so that an unreadable page costs only its own rows, then the backup's
// database merged as `import_backup_db` merges it. The new store is built beside `file` under a
// staging name, checked, and renamed into place; the damaged one stays beside it as
// "<name>.damaged" (or "-2", "-3" ...; an earlier one is never replaced). The new store is built at
// `staging`, a free name in the folder of `file` that a start sweeps away with SQLite's own files
// beside it. A kill leaves the damaged store or the new one at `file`, never neither. On failure
// `file` is as it was.
//
// No connection may be open on `file`: SQLite ties its WAL to the name, which the new store takes.
Result<RebuiltStore> rebuild_store(const std::filesystem::path& file,
                                   const std::filesystem::path& staging,
                                   const std::filesystem::path& backup_path,
                                   std::string_view backup_id,
                                   const std::map<std::string, std::string>& recording_paths,
                                   const std::filesystem::path& recordings_dir);

// How many times this process has put another file in place of a store. A connection kept across
// requests compares the count it was opened at, and opens the store again when it changed.
uint64_t store_replacements();

}  // namespace corvane::storage
