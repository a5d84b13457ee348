#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "storage/store.h"

namespace corvane::storage {

struct BackupMergeSummary {
  // Each backup session's id in the backup, to its id in the store after the merge.
  std::map<std::string, std::string> session_ids;
  uint64_t setups_added = 0;
  uint64_t sessions_added = 0;
  uint64_t laps_added = 0;
  uint64_t references_added = 0;
  uint64_t events_added = 0;
  uint64_t skipped = 0;
};

// Adds to the store what it lacks of a backup's database copy, in one IMMEDIATE transaction:
// setups, sessions with their laps, references, events, observation and session setup. A record
// whose id the store gives to another record is stored as "backup:<backup id>:<id>", so merging
// the same backup again adds nothing. No local row is removed and no local payload changed; a
// matched session may get the restored recording's path (`recording_paths`, keyed by the backup's
// paths). On failure the store is as before.
Result<BackupMergeSummary> import_backup_db(
    Store& store, const std::filesystem::path& backup_path, std::string_view backup_id,
    const std::map<std::string, std::string>& recording_paths,
    const std::filesystem::path& recordings_dir);

}  // namespace corvane::storage
