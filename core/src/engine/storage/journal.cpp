#include "engine/storage/journal.h"

#include "appdata/atomic_write.h"

namespace corvane::engine {
namespace {

// Each damaged journal keeps a name of its own; after this many the folder needs looking at.
constexpr int max_damaged_journals = 1000;

// A path that cannot be examined is not taken for a free one, which could hold somebody's laps.
bool is_free(const Path& path) {
  std::error_code ignored;
  return fs::symlink_status(path, ignored).type() == fs::file_type::not_found;
}

}  // namespace

Result<WriteQueue> Journal::load() const {
  // A path that cannot be examined is not taken for a missing file, which would be overwritten.
  std::error_code ignored;
  if (fs::status(pending_path_, ignored).type() == fs::file_type::not_found) {
    return WriteQueue();
  }
  auto writes = json::read<WriteQueue>(TRY(read_file(pending_path_)));
  if (!writes) {
    return fail("invalid pending session journal: {}", writes.error());
  }
  return writes;
}

Result<Path> Journal::set_damaged_aside() const {
  Path aside = with_extension(pending_path_, "json.damaged");
  for (int number = 2; !is_free(aside); ++number) {
    if (number > max_damaged_journals) {
      return fail("no free name for the damaged journal {}", pending_path_.string());
    }
    aside = with_extension(pending_path_, fmt::format("json.damaged-{}", number));
  }
  TRY(rename_file(pending_path_, aside));
  return aside;
}

Status Journal::save(const WriteQueue& writes) const {
  return appdata::write_atomic(pending_path_, json::write(writes), 0);
}

Status Journal::set_aside(const StorageMsg& write) const {
  return TRY(File::append(rejected_path_)).write(json::write(write) + "\n");
}

}  // namespace corvane::engine
