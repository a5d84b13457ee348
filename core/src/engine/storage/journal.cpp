#include "engine/storage/journal.h"

#include "appdata/atomic_write.h"

namespace corvane::engine {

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

Status Journal::save(const WriteQueue& writes) const {
  return appdata::write_atomic(pending_path_, json::write(writes), 0);
}

Status Journal::set_aside(const StorageMsg& write) const {
  return TRY(File::append(rejected_path_)).write(json::write(write) + "\n");
}

}  // namespace corvane::engine
