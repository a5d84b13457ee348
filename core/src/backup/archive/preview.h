#pragma once

#include "backup/archive/export.h"
#include "base/file.h"
#include "base/result.h"

namespace corvane::backup {

// What restoring the archive would bring and collide with, changing nothing: validates the whole
// archive and its database as a restore would, and counts the backed-up sessions whose id a local
// session of another start, source or car already holds.
Result<BackupSummary> inspect_archive(const Path& data_dir, const Path& archive_path);

}  // namespace corvane::backup
