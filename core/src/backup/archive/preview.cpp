/*
 * Looks into an archive without restoring it: the archive is validated, its database unpacked to a
 * temporary file, validated too, and compared with the local one. The steps run in that order and
 * the first failure ends them, so sessions are counted only from a database that passed.
 */
#include "backup/archive/preview.h"

#include "appdata/layout.h"
#include "backup/archive/temp_files.h"
#include "backup/archive/validation.h"
#include "backup/restore/extraction.h"
#include "storage/backup_checks.h"
#include "storage/backup_rows.h"

namespace corvane::backup {
namespace {

Result<uint64_t> count_conflicts(const Path& local_file, const Path& backup_file) {
  if (!is_file(local_file)) {
    return 0;
  }
  auto local = TRY(storage::open_backup_read_only(local_file));
  auto backup = TRY(storage::open_backup_read_only(backup_file));
  const auto local_sessions = TRY(storage::backup_db_sessions(local));
  const auto backup_sessions = TRY(storage::backup_db_sessions(backup));
  uint64_t conflicts = 0;
  // An id held by both sides conflicts only when the identities differ; equal ones are the same
  // session and add nothing.
  for (const auto& [id, identity] : backup_sessions) {
    const auto found = local_sessions.find(id);
    if (found != local_sessions.end() && found->second != identity) {
      ++conflicts;
    }
  }
  return conflicts;
}

}  // namespace

Result<BackupSummary> inspect_archive(const Path& data_dir, const Path& archive_path) {
  TRY(check_pending_journal(data_dir));
  ValidatedArchive archive = TRY(open_archive(archive_path));
  // Must outlive the count below, which opens it by path.
  const TempDatabaseFile database = TRY(restore_database(archive));
  TRY(storage::validate_backup_db(database.path(), archive.manifest.schema_version));
  const uint64_t conflicts =
      TRY(count_conflicts(data_dir / appdata::database_file, database.path()));
  return BackupSummary{std::move(archive.manifest), {std::string(settings_warning)}, conflicts};
}

}  // namespace corvane::backup
