#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/result.h"

namespace corvane::backup {

// Writes a ZIP archive front to back into a file that it owns: DEFLATE entries at one level, all
// dated 1980-01-01 00:00:00, Unix mode 0644, each local header carrying the ZIP64 extra field so
// that any entry may grow past 4 GiB. The archive is complete only after finish(); a writer that
// failed once must be dropped, and its file is then garbage for the caller to remove. A failure
// to write the archive reads "i/o error"; one to read a source file gives the system's text.
class ZipWriter {
 public:
  explicit ZipWriter(File file, int level);

  struct Copied {
    uint64_t size = 0;
    std::string sha256;  // lower-case hexadecimal
  };
  // Streams the file at `source`, stopping once it has read more than `max_bytes`: a size above
  // `max_bytes` tells the caller that the file grew.
  Result<Copied> add_file(std::string_view name, const Path& source, uint64_t max_bytes);
  Status add_bytes(std::string_view name, ByteView content);
  // Writes the central directory and the end records, syncs, and gives the archive's size.
  Result<uint64_t> finish();

 private:
  struct Written {
    std::string name;
    uint32_t crc = 0;
    uint64_t compressed = 0;
    uint64_t expanded = 0;
    uint64_t header_offset = 0;
  };
  class Entry;

  Status begin_entry(std::string_view name);
  Status end_entry(Written entry);

  File file_;
  int level_;
  uint64_t offset_ = 0;
  std::vector<Written> written_;
};

}  // namespace corvane::backup
