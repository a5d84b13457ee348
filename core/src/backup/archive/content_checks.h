#pragma once

#include <string_view>

#include "backup/archive/zip_reader.h"
#include "base/result.h"

namespace corvane::backup {

inline constexpr uint64_t max_track_pack_bytes = 32 * 1024 * 1024;

// Checks that a typed entry holds what a file of its path must hold: a training document, version
// metadata, a track file, a track pack, the world pack, or one JSON value for any other document.
// Other entries (the database, recordings) pass without being read.
Status check_contents(ZipReader& zip, size_t index, std::string_view path);

}  // namespace corvane::backup
