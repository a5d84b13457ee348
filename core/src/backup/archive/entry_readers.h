#pragma once

#include <string>

#include "backup/archive/zip_reader.h"
#include "base/bytes.h"
#include "base/result.h"

// Both count what the decompression really yields instead of trusting the declared sizes.
namespace corvane::backup {

// The whole entry; refused before reading when the directory's expanded size is above `cap`.
Result<Bytes> read_entry(ZipReader& zip, size_t index, uint64_t cap);

// Streams the entry through SHA-256, holding it to `declared_size`; gives 64 lower-case hex digits.
Result<std::string> hash_entry(ZipReader& zip, size_t index, uint64_t declared_size);

// The digest of a file on disk, in the same form, with its size; the bytes that were hashed are
// appended to `kept` when it is given.
struct FileDigest {
  uint64_t size = 0;
  std::string sha256;
};
Result<FileDigest> hash_file(const Path& path, uint64_t max_bytes, Bytes* kept = nullptr);

}  // namespace corvane::backup
