#pragma once

#include <cstdint>
#include <filesystem>

#include "base/result.h"

namespace corvane::storage {

inline constexpr int64_t oldest_backup_schema = 4;
inline constexpr int64_t newest_backup_schema = 17;
// Older copies have no setup tables.
inline constexpr int64_t first_schema_with_setups = 6;

// Proves that a backup's database copy is of a known schema, sound, and that every payload reads
// and belongs to its row. Opens the file read-only itself and changes nothing; the first failure
// is the one message.
Status validate_backup_db(const std::filesystem::path& file, int64_t manifest_schema_version);

}  // namespace corvane::storage
