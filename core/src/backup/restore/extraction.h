#pragma once

#include <string_view>

#include "backup/archive/temp_files.h"
#include "backup/archive/validation.h"
#include "base/file.h"
#include "base/result.h"

// Taking files out of a validated archive, which may have changed since it was validated: every
// copy is held to the inventory's size and digest again, in the same pass.
namespace corvane::backup {

// Copies the entry into `destination`, which the caller opens, syncs and closes; gives the bytes
// written. On failure the destination holds what was written so far.
Result<uint64_t> extract_entry(ValidatedArchive& archive, std::string_view name, File& destination);

// The archived gt7.db, copied into a private (0600) file of the temporary folder, synced. The
// file is removed with the guard.
using TempDatabaseFile = TempFileGuard;
Result<TempDatabaseFile> restore_database(ValidatedArchive& archive);

// Refuses a destination outside `root`, or one whose way from `root` passes a symbolic link or
// something other than a folder. Missing folders pass: the restore creates them.
Status safe_destination(const Path& root, const Path& destination);

// The SHA-256 of a whole file, as 64 lower-case hexadecimal digits.
Result<std::string> file_sha256(const Path& path);

// gt7.db, gt7.db-wal and gt7.db-shm of the folder; failures are ignored.
void remove_database_files(const Path& folder);

}  // namespace corvane::backup
