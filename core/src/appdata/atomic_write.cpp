#include "appdata/atomic_write.h"

#include <algorithm>
#include <tuple>

#include "base/path_lock.h"

namespace corvane::appdata {
namespace {

Path temporary_file(const Path& path) {
  return with_extension(path, "tmp");
}

// The copies are a second chance, not a condition: failing to make one never blocks the save.
void keep_copy(const Path& path, int copies) {
  const auto previous = read_file(path);
  if (!previous) {
    return;
  }
  for (int number = copies; number > 1; --number) {
    std::error_code ignored;
    fs::rename(backup_copy(path, number - 1), backup_copy(path, number), ignored);
  }
  std::ignore = replace_file(backup_copy(path, 1), temporary_file(path), *previous);
}

}  // namespace

Path backup_copy(const Path& path, int number) {
  return with_extension(path, fmt::format("bak{}", number));
}

Status write_atomic(const Path& path, std::string_view content, int copies) {
  const PathLock lock(path);
  // "a.json" and "a.meta" share their temporary file.
  const PathLock temporary_lock(temporary_file(path));
  if (path.has_parent_path()) {
    TRY(create_folder(path.parent_path()));
  }
  if (copies > 0) {
    // More would outlive remove_document().
    keep_copy(path, std::min(copies, max_backup_copies));
  }
  return replace_file(path, temporary_file(path), content);
}

Status remove_document(const Path& path) {
  const PathLock lock(path);
  for (int number = 1; number <= max_backup_copies; ++number) {
    TRY(remove_file(backup_copy(path, number)));
  }
  TRY(remove_file(temporary_file(path)));
  return remove_file(path);
}

}  // namespace corvane::appdata
