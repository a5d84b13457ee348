#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/result.h"
#include "storage/restore_report.h"

namespace corvane::backup {

using storage::RestoreReport;

struct RestoreOptions {
  bool settings = false;    // replace existing settings files
  bool dashboards = false;  // replace existing dashboard files
};

// Brings a previewed archive into the data folder; of the user's data it removes nothing but the
// files that the options replace, and those only after a safety archive of the current data was
// written to "backups". Everything is checked and planned first; new files and staged
// replacements are written next and taken back if the database merge fails; after the merge,
// which commits as one, nothing fails any more and what goes wrong is a warning.
//
// A damaged store is not merged into: a store is built anew from what it still holds and the
// backup, and put in its place by `replace_store`, which runs what it is given while no
// connection of the program is open on the store. By default it runs it at once.
using StoreReplacement = std::function<Status(const std::function<Status()>& replace)>;
Result<RestoreReport> restore_archive(const Path& data_dir, const Path& archive_path,
                                      const RestoreOptions& options,
                                      const StoreReplacement& replace_store = {});

}  // namespace corvane::backup
