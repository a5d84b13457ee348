#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include <sys/stat.h>

#include "base/file.h"
#include "base/result.h"

// Which files of the data folder go into a backup, each resolved so that nothing outside the
// folder and nothing reached through a symbolic link can get in. Missing documents, links and
// anything but regular files are left out silently; a document over its limit is listed as
// `too_large`, for the export to leave out and name; names that the allowlist refuses, recordings
// over their limit and failing folder listings stop the export.
namespace corvane::backup {

struct ExportItem {
  std::string name;  // the archive path
  Path path;         // the file to read
  uint64_t size = 0;
  // A document larger than a restore accepts: none of the writers of this program makes one.
  bool too_large = false;
};

struct Absent {};
using RealPath = std::variant<Absent, struct stat>;

// Whether `path` begins with every component of `root`.
bool starts_with_components(const Path& path, const Path& root);

// Walks from `root` to `path` component by component without following a link.
Result<RealPath> check_real_path(const Path& root, const Path& path);

// Offers one candidate, named relative to the data folder.
Status collect_inventory(std::vector<ExportItem>& items, const Path& data_dir,
                         std::string_view name);

// Every recording file below "recordings", depth first.
Status collect_recordings(std::vector<ExportItem>& items, const Path& data_dir);

// The listing pass: documents, per game its dashboard, copies, tracks, versions and pack, the world
// pack, and the recordings when asked.
Result<std::vector<ExportItem>> list_export(const Path& data_dir, bool include_recordings);

// Before each later pass over a file: still there, still inside, still of the listed size.
Status check_unchanged(const Path& data_dir, const ExportItem& item);

}  // namespace corvane::backup
