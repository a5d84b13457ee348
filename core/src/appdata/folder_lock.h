#pragma once

#include "base/descriptor.h"
#include "base/file.h"
#include "base/result.h"

namespace corvane::appdata {

// The file in the data folder whose lock says that a program is using the folder.
inline constexpr std::string_view folder_lock_file = "corvane.lock";

// Holds the data folder for this process alone, for as long as it lives. The lock is the
// kernel's, on an open file: it goes with the process however that ends, so a program that
// crashed never keeps the next one out. The file stays behind, and holds the id of the process
// that took the lock last.
class [[nodiscard]] FolderLock {
 public:
  // Creates the folder when missing. Fails only when another process holds it, with a text for
  // the driver that names the folder and that process. In a folder where no lock file can be
  // made, nothing else can be written either, and the lock holds nothing.
  static Result<FolderLock> take(const Path& data_dir);

  bool held() const { return bool(file_); }

 private:
  explicit FolderLock(Descriptor file) : file_(std::move(file)) {}

  Descriptor file_;
};

}  // namespace corvane::appdata
