#pragma once

#include <string_view>

#include "backup/archive/zip_reader.h"
#include "base/bytes.h"
#include "base/result.h"

namespace corvane::backup {

inline constexpr uint64_t max_track_pack_bytes = 32 * 1024 * 1024;

// Whether the bytes of `path` are checked at all: documents are, the database and recordings not.
bool is_checked_document(std::string_view path);

// Checks that a document holds what a file of its path must hold: a training document, version
// metadata, a track file, a track pack, the world pack, or one JSON value for any other document.
// A path that is not a checked document passes.
Status check_document(Bytes bytes, std::string_view path);

// check_document() of an archive's entry, read only when its path is a checked document.
Status check_contents(ZipReader& zip, size_t index, std::string_view path);

}  // namespace corvane::backup
