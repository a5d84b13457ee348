#pragma once

#include <cstdint>
#include <string_view>

#include "storage/store.h"

namespace corvane::storage {

inline constexpr int64_t schema_version = 13;

StoreResult<bool> table_exists(Store& store, std::string_view table);

// False also when the table is missing. The column's name is compared exactly.
StoreResult<bool> column_exists(Store& store, std::string_view table, std::string_view column);

// 0 when the table `schema_version` is empty.
StoreResult<int64_t> read_schema_version(Store& store);

// Brings an empty or older store to `schema_version` in one transaction. Every step can run again
// on a store that already has its effect.
StoreStatus migrate(Store& store);

}  // namespace corvane::storage
