#pragma once

#include <filesystem>

#include "storage/sqlite/connection.h"

namespace corvane::storage {

// One connection to the session store. Every request and every thread opens its own; readers see
// the last committed write and never hold up the writer. The operations on a store are free
// functions, in a header for each subject.
using Store = sqlite::Connection;

// Opens the store, creating it when missing. A store of an older schema is first copied to
// `<name>.pre-v10-<uuid>.db` beside it and then migrated; one of a newer schema is left untouched
// and refused with `invalid_query`.
StoreResult<Store> open(const std::filesystem::path& file);

StoreResult<Store> open_in_data_dir(const std::filesystem::path& data_dir);

}  // namespace corvane::storage
