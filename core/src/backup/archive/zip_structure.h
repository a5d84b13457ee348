#pragma once

#include <cstdint>
#include <vector>

#include "base/file.h"
#include "base/result.h"

// The first stage of validation: the archive's framing, read before any ZIP reader sees the file.
namespace corvane::backup {

struct ValidatedDirectory {
  uint64_t entry_count = 0;
  uint64_t directory_offset = 0;
  uint64_t directory_size = 0;
};

// Where the compressed data of one entry of the validated directory lies: [begin, end).
struct DataRange {
  uint64_t begin = 0;
  uint64_t end = 0;
};

// Refuses a file above 8 GiB, a comment or any byte after the end record, a stray end record
// that a reader could fall back on, more than one disk, more than 10,000 entries, a directory
// outside the file, symbolic links, and names that are empty, above 1,024 bytes, not UTF-8 or
// equal to another apart from ASCII case. Moves the file position.
Result<ValidatedDirectory> check_zip_structure(File& file);

// Looks at every position before `scan_end` for another end record. Candidates that lie inside
// the compressed data of an entry (`inside_data`, sorted by `begin`, not overlapping) are entry
// content that happens to look like one, and are passed over.
Status check_fallback_directories(File& file, uint64_t file_size, uint64_t scan_end,
                                  const std::vector<DataRange>& inside_data);

}  // namespace corvane::backup
