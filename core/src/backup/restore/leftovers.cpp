/*
 * Names the staging files of a restore and clears away those that a killed restore left. The name
 * test works on text alone, so the walk hands it each regular file's folder relative to the data
 * folder, and deletes what it accepts. Both halves must agree on the name's form, or leftovers
 * would stay.
 */
#include "backup/restore/leftovers.h"

#include "base/text.h"
#include "base/uuid.h"

namespace corvane::backup {
namespace {

constexpr std::string_view safety_archive_folder = "backups";

// Both prefixes in use end in "-", so they cannot overlap ".tmp" and the length left for the uuid
// cannot go below zero. ".restore-old-<uuid>.tmp" fails under ".restore-", because "old-<uuid>" is
// no uuid, hence the second call.
bool is_staging_name(std::string_view name, std::string_view prefix) {
  constexpr std::string_view suffix = ".tmp";
  return name.starts_with(prefix) && name.ends_with(suffix) &&
         is_uuid_text(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()));
}

}  // namespace

std::string restore_staging_name() {
  return fmt::format(".restore-{}.tmp", new_uuid());
}

bool is_restore_leftover(std::string_view folder, std::string_view name) {
  // A store built in a staging file has SQLite's own files beside it while it is open.
  for (const std::string_view beside : {"-wal", "-shm", "-journal"}) {
    if (name.ends_with(beside)) {
      name.remove_suffix(beside.size());
      break;
    }
  }
  if (is_staging_name(name, ".restore-") || is_staging_name(name, ".restore-old-")) {
    return true;
  }
  // An archive's temporary file is ".<name>.<uuid>.tmp".
  constexpr std::string_view unfinished = ".pre-restore-";
  constexpr std::string_view tail = ".gt7backup.";
  // The tail has 11 characters and ".tmp" has 4, so the size test keeps every substr start above
  // zero.
  return folder == safety_archive_folder && name.starts_with(unfinished) &&
         name.size() > tail.size() + uuid_chars + 4 && name.ends_with(".tmp") &&
         name.substr(name.size() - uuid_chars - 4 - tail.size(), tail.size()) == tail &&
         is_uuid_text(name.substr(name.size() - uuid_chars - 4, uuid_chars));
}

void remove_restore_leftovers(const Path& data_dir) {
  std::error_code error;
  fs::recursive_directory_iterator walk(data_dir, fs::directory_options::skip_permission_denied,
                                        error);
  // A walk error ends the loop, while a status error concerns one entry.
  for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
    const fs::directory_entry& entry = *walk;
    std::error_code status;
    if (!entry.is_regular_file(status) || entry.is_symlink(status)) {
      continue;
    }
    const Path relative_folder = entry.path().parent_path().lexically_relative(data_dir);
    if (is_restore_leftover(relative_folder.string(), entry.path().filename().string())) {
      std::ignore = remove_file(entry.path());
    }
  }
}

}  // namespace corvane::backup
