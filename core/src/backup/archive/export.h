#pragma once

#include <string>
#include <vector>

#include "backup/archive/format.h"
#include "base/file.h"
#include "base/result.h"

namespace corvane::backup {

inline constexpr std::string_view settings_warning =
    "Settings can contain local connection addresses.";

// What an export and a preview answer. The request methods give it its JSON form.
struct BackupSummary {
  BackupManifest manifest;
  std::vector<std::string> warnings;
  uint64_t conflicting_sessions = 0;
  // The documents that an export found damaged and left out, by archive name, with the other half
  // of a saved version that lost one; a preview has none.
  std::vector<std::string> left_out;
};

// Writes a backup of the data folder to `destination`, which must not exist yet: a consistent
// snapshot of the store, the allowlisted documents and, when asked, the recordings. Every file is
// listed, hashed, then streamed again and held to its size and digest; the finished archive is
// validated like one being restored before it is renamed onto the destination. A document that a
// restore would refuse is left out and named in the summary, so that one damaged file never
// stops the rest from being saved. On failure nothing is left but a destination folder that had
// to be created.
Result<BackupSummary> export_archive(const Path& data_dir, const Path& destination,
                                     bool include_recordings);

}  // namespace corvane::backup
