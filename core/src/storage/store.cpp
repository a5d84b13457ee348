#include "storage/store.h"

#include <mutex>

#include <fmt/format.h>

#include "appdata/layout.h"
#include "base/uuid.h"
#include "storage/schema.h"

namespace corvane::storage {
namespace {

// Switching a new file to WAL does not wait for locks, and two openers of one old store would both
// copy it, so stores are set up one at a time.
std::mutex set_up_mutex;

StoreResult<bool> is_current(Store& store) {
  if (!TRY(table_exists(store, "schema_version"))) {
    return false;
  }
  const int64_t version = TRY(read_schema_version(store));
  if (version > schema_version) {
    return fail(invalid_query);
  }
  return version == schema_version;
}

StoreStatus save_copy_before_migration(Store& store, std::filesystem::path file) {
  file.replace_extension(fmt::format("pre-v{}-{}.db", schema_version, new_uuid()));
  return store.execute("VACUUM INTO ?1", file.string());
}

}  // namespace

StoreResult<Store> open(const std::filesystem::path& file) {
  Store store = TRY(Store::open(file, sqlite::Access::read_write));
  std::unique_lock set_up_lock(set_up_mutex, std::defer_lock);
  bool current = TRY(is_current(store));
  if (!current) {
    set_up_lock.lock();
    current = TRY(is_current(store));
  }
  TRY(store.execute_batch("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON"));
  if (!current) {
    if (TRY(table_exists(store, "sessions"))) {
      TRY(save_copy_before_migration(store, file));
    }
    TRY(migrate(store));
  }
  return store;
}

StoreResult<Store> open_in_data_dir(const std::filesystem::path& data_dir) {
  return open(data_dir / appdata::database_file);
}

}  // namespace corvane::storage
