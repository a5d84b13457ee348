#pragma once

#include <map>
#include <string>

#include "backup/archive/format.h"
#include "backup/archive/zip_reader.h"
#include "base/file.h"
#include "base/result.h"

namespace corvane::backup {

// An archive that passed every check. It owns the open file through `zip`, which serves one
// reader at a time: hand it on by moving it.
struct ValidatedArchive {
  BackupManifest manifest;
  ZipReader zip;
  // Keyed by the manifest's exact paths.
  std::map<std::string, BackupEntry> inventory;
};

// Trusts neither the ZIP reader nor the manifest: checks the framing, every entry as the reader
// presents it, the manifest against the entries, and then decompresses every inventoried file to
// compare its size and digest and check its content. The first failure is the error; nothing is
// written.
Result<ValidatedArchive> open_archive(const Path& path);

}  // namespace corvane::backup
