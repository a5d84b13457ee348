#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "storage/store.h"

namespace corvane::storage {

inline constexpr int64_t schema_version = 17;

// What the history's search looks in, word for word as the index `sessions_history` holds it: a
// search written otherwise reads every session's row.
inline constexpr std::string_view history_search_text =
    "lower(title || ' ' || car_name || ' ' || track_name || ' ' || notes || ' ' || "
    "COALESCE(driver, ''))";

StoreResult<bool> table_exists(Store& store, std::string_view table);

// False also when the table is missing. The column's name is compared exactly.
StoreResult<bool> column_exists(Store& store, std::string_view table, std::string_view column);

// 0 when the table `schema_version` is empty.
StoreResult<int64_t> read_schema_version(Store& store);

// Brings an empty or older store to `schema_version` in one transaction. Every step can run again
// on a store that already has its effect.
StoreStatus migrate(Store& store);

// Whether a trigger is one that this program's own store holds, word for word.
bool is_own_trigger(std::string_view name, std::string_view definition);

// Whether the store holds every trigger that keeps its own tables, word for word. A copy made for a
// backup holds none, and one put in place of the store by hand would keep tables that no write
// updates.
StoreResult<bool> has_own_triggers(Store& store);

// Creates those triggers again and rebuilds the tables they keep, in one transaction.
StoreStatus restore_triggers(Store& store);

// Writes a copy of the store to the new file `file` as a backup holds it: its tables and indexes,
// without the triggers that keep the store's own tables.
StoreStatus write_backup_copy(Store& store, const std::filesystem::path& file);

}  // namespace corvane::storage
