#include "engine/storage/journal.h"

#include <sys/stat.h>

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

std::optional<Journal::Stamp> stamp_of(const Path& path) {
  struct stat status{};
  if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return Journal::Stamp{
      .device = status.st_dev,
      .inode = status.st_ino,
      .size = status.st_size,
      .modified_ns = status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec,
  };
}

}  // namespace

Result<WriteQueue> Journal::load() {
  // A path that cannot be examined is not taken for a missing file, which would be overwritten.
  std::error_code ignored;
  if (fs::status(pending_path_, ignored).type() == fs::file_type::not_found) {
    known_.reset();
    return WriteQueue();
  }
  const std::optional<Stamp> before = stamp_of(pending_path_);
  auto writes = json::read<WriteQueue>(TRY(read_file(pending_path_)));
  if (!writes) {
    return fail("invalid pending session journal: {}", writes.error());
  }
  known_ = before;
  return writes;
}

Result<Path> Journal::set_damaged_aside() {
  Path aside = with_extension(pending_path_, "json.damaged");
  for (int number = 2; !is_free(aside); ++number) {
    if (number > max_damaged_journals) {
      return fail("no free name for the damaged journal {}", pending_path_.string());
    }
    aside = with_extension(pending_path_, fmt::format("json.damaged-{}", number));
  }
  TRY(rename_file(pending_path_, aside));
  known_.reset();
  return aside;
}

Status Journal::save(const WriteQueue& writes) {
  TRY(appdata::write_atomic(pending_path_, json::write(writes), 0));
  known_ = stamp_of(pending_path_);
  return {};
}

Status Journal::remove() {
  TRY(remove_file(pending_path_));
  known_.reset();
  return {};
}

bool Journal::written_elsewhere() const {
  const std::optional<Stamp> found = stamp_of(pending_path_);
  return found && found != known_;
}

Status Journal::set_aside(const StorageMsg& write) const {
  return TRY(File::append(rejected_path_)).write(json::write(write) + "\n");
}

}  // namespace corvane::engine
