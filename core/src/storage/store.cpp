#include "storage/store.h"

#include <cerrno>
#include <mutex>

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <unistd.h>

#include "appdata/layout.h"
#include "base/descriptor.h"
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
    return fail(written_by_newer_version);
  }
  return version == schema_version;
}

// Of the current schema, with the triggers that keep its own tables.
StoreResult<bool> is_whole(Store& store) {
  return TRY(is_current(store)) && TRY(has_own_triggers(store));
}

StoreStatus save_copy_before_migration(Store& store, std::filesystem::path file) {
  file.replace_extension(fmt::format("pre-v{}-{}.db", schema_version, new_uuid()));
  return store.execute("VACUUM INTO ?1", file.string());
}

// Whether SQLite could not make the files beside the store that a reader of WAL needs: a read-only
// mount says it cannot open them, a folder without permission that it cannot write there.
bool lacks_wal_files(const StoreError& error) {
  const int primary_code = error.sqlite_code & 0xff;
  return primary_code == SQLITE_CANTOPEN || primary_code == SQLITE_READONLY;
}

// A store in WAL mode is read through its shared-memory file, which a folder that cannot be written
// may not hold; it is then read as it stands.
StoreResult<Store> open_read_only(const std::filesystem::path& file, const std::string& reason,
                                  const sqlite::LockWait& lock_wait) {
  Store store = TRY(Store::open(file, sqlite::Access::read_only, lock_wait));
  StoreResult<bool> current = is_current(store);
  if (!current && lacks_wal_files(current.error())) {
    store = TRY(Store::open(file, sqlite::Access::immutable));
    current = is_current(store);
  }
  if (!TRY(std::move(current))) {
    return fail(fmt::format(
        "this history was saved by an older version and cannot be updated where it is: {}",
        reason));
  }
  return store;
}

}  // namespace

std::optional<std::string> why_read_only(const std::filesystem::path& file) {
  if (file == ":memory:") {
    return std::nullopt;
  }
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  for (const std::filesystem::path& path : {folder, file}) {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
      return os_error_text(errno);
    }
  }
  return std::nullopt;
}

StoreResult<Store> open(const std::filesystem::path& file, sqlite::LockWait lock_wait) {
  if (const auto reason = why_read_only(file)) {
    return open_read_only(file, *reason, lock_wait);
  }
  Store store = TRY(Store::open(file, sqlite::Access::read_write, std::move(lock_wait)));
  std::unique_lock set_up_lock(set_up_mutex, std::defer_lock);
  bool whole = TRY(is_whole(store));
  if (!whole) {
    set_up_lock.lock();
    whole = TRY(is_whole(store));
  }
  TRY(store.execute_batch("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON"));
  if (whole) {
    return store;
  }
  if (!TRY(is_current(store))) {
    if (TRY(table_exists(store, "sessions"))) {
      TRY(save_copy_before_migration(store, file));
    }
    TRY(migrate(store));
  } else {
    // A copy without the triggers, such as a backup's, put in place of the store: the tables they
    // keep are rebuilt as a migration would, without copying the whole store first.
    TRY(restore_triggers(store));
  }
  return store;
}

StoreResult<Store> open_in_data_dir(const std::filesystem::path& data_dir) {
  return open(data_dir / appdata::database_file);
}

}  // namespace corvane::storage
