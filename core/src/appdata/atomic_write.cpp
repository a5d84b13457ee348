#include "appdata/atomic_write.h"

#include <algorithm>
#include <tuple>

#include "base/json/parser.h"
#include "base/path_lock.h"
#include "logging/log.h"

namespace corvane::appdata {
namespace {

constexpr logging::Target logger("corvane_core::appdata");

// Each damaged file keeps a name of its own; after this many the folder needs looking at.
constexpr int max_damaged_files = 1000;

Path temporary_file(const Path& path) {
  return with_extension(path, "tmp");
}

// A path that cannot be examined is not taken for a free one, which could hold somebody's data.
bool is_free(const Path& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() == fs::file_type::not_found;
}

// The copies are a second chance, not a condition: failing to make one never blocks the save.
// Damaged content does, when it cannot be set aside, so that it is never lost without a word.
Status keep_copy(const Path& path, int copies, SoundCheck is_sound) {
  const auto previous = read_file(path, max_document_bytes);
  if (!previous && previous.error() != file_too_large) {
    return {};
  }
  if (!previous || !is_sound(*previous)) {
    const Path aside = TRY(set_damaged_aside(path));
    logger.warn("the document {} was damaged, and was kept as {}", path.string(), aside.string());
    return {};
  }
  for (int number = copies; number > 1; --number) {
    std::error_code ignored;
    fs::rename(backup_copy(path, number - 1), backup_copy(path, number), ignored);
  }
  std::ignore = replace_file(backup_copy(path, 1), temporary_file(path), *previous);
  return {};
}

}  // namespace

Path backup_copy(const Path& path, int number) {
  return with_extension(path, fmt::format("bak{}", number));
}

bool is_json(std::string_view content) {
  return static_cast<bool>(json::validate(content));
}

Status write_atomic(const Path& path, std::string_view content, int copies, SoundCheck is_sound) {
  const PathLock lock(path);
  // "a.json" and "a.meta" share their temporary file.
  const PathLock temporary_lock(temporary_file(path));
  if (path.has_parent_path()) {
    TRY(create_folder(path.parent_path()));
  }
  if (copies > 0) {
    // More would outlive remove_document().
    TRY(keep_copy(path, std::min(copies, max_backup_copies), is_sound));
  }
  return replace_file(path, temporary_file(path), content);
}

Result<Path> free_damaged_name(const Path& path) {
  Path aside = Path(path) += ".damaged";
  for (int number = 2; !is_free(aside); ++number) {
    if (number > max_damaged_files) {
      return fail("no free name to set the damaged file {} aside", path.string());
    }
    aside = Path(path) += fmt::format(".damaged-{}", number);
  }
  return aside;
}

Result<Path> set_damaged_aside(const Path& path) {
  const Path aside = TRY(free_damaged_name(path));
  TRY(rename_file(path, aside));
  return aside;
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
