#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/result.h"

namespace corvane::backup {

struct ZipEntry {
  std::string name;
  uint16_t flags = 0;
  uint16_t method = 0;
  uint32_t crc = 0;
  uint64_t compressed_size = 0;
  uint64_t expanded_size = 0;
  uint64_t header_offset = 0;
};

class ZipReader;

// The decompressed content of one entry. It reads through its reader's file, so it must not
// outlive the reader, and only one stream may be read at a time.
class EntryStream {
 public:
  EntryStream(EntryStream&&) noexcept;
  EntryStream& operator=(EntryStream&&) noexcept;
  ~EntryStream();

  // Gives 0 at the end, after the CRC-32 and the compressed size have been checked. A damaged
  // DEFLATE stream, a CRC-32 mismatch or compressed data that ends early is an error.
  Result<size_t> read(std::span<uint8_t> buffer);

 private:
  friend class ZipReader;
  struct State;
  explicit EntryStream(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Reads an archive that ends with its end-of-central-directory record, nothing after it: the
// directory that this record (or the ZIP64 record it points to) names is the only one it uses.
// Stored and DEFLATE entries are decoded; encrypted ones are refused.
class ZipReader {
 public:
  // Takes over the file.
  static Result<ZipReader> open(File file);

  uint64_t directory_offset() const { return directory_offset_; }
  const std::vector<ZipEntry>& entries() const { return entries_; }
  std::optional<size_t> find(std::string_view name) const;

  Result<EntryStream> open_entry(size_t index);

 private:
  ZipReader(File file, uint64_t size) : file_(std::move(file)), size_(size) {}
  Status read_directory();

  File file_;
  uint64_t size_ = 0;
  uint64_t directory_offset_ = 0;
  std::vector<ZipEntry> entries_;
};

}  // namespace corvane::backup
