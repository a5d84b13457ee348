#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "storage/sqlite/connection.h"

namespace corvane::storage {

// One connection to the session store. Every request and every thread opens its own; readers see
// the last committed write and never hold up the writer. The operations on a store are free
// functions, in a header for each subject.
using Store = sqlite::Connection;

// Opens the store, creating it when missing. A store of an older schema is first copied to
// `<name>.pre-v11-<uuid>.db` beside it and then migrated; one of a newer schema is left untouched
// and refused with `written_by_newer_version`.
//
// Where the store cannot be written (`why_read_only`), it is opened to read as it stands, and its
// `read_only()` says so: every write then fails, and a store of an older schema is refused, since
// it cannot be migrated there.
//
// `lock_wait` says how each statement waits for another connection's write lock.
StoreResult<Store> open(const std::filesystem::path& file, sqlite::LockWait lock_wait = {});

inline constexpr const char* written_by_newer_version =
    "this history was written by a newer version of Corvane; update Corvane to open it";

// Why nothing new can be saved in the store at `file`, in the system's words: its folder, or the
// file itself, cannot be written (a read-only mount, or permissions). Nothing when both can, or
// when they are still to be made.
std::optional<std::string> why_read_only(const std::filesystem::path& file);

StoreResult<Store> open_in_data_dir(const std::filesystem::path& data_dir);

}  // namespace corvane::storage
