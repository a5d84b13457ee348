/*
 * Unpacks a whole capture into memory and cuts it into datagrams, giving an error rather than a
 * shortened list when a record is incomplete.
 */
#include "games/capture.h"

#include "base/compression.h"

namespace corvane::games {
namespace {

// 512 MiB, applied to the file and again to its unpacked content.
constexpr size_t max_capture_bytes = size_t{512} << 20;

}  // namespace

Result<std::vector<CapturedDatagram>> read_capture(const Path& path) {
  const std::string compressed = TRY(read_file(path, max_capture_bytes));
  const Bytes records = TRY(gunzip(as_bytes(compressed), max_capture_bytes));
  std::vector<CapturedDatagram> datagrams;
  for (ByteReader reader(records); !reader.rest().empty();) {
    const auto time_ms = reader.read_le<uint32_t>();
    const auto length = reader.read_le<uint16_t>();
    const auto bytes = reader.take(length.value_or(0));
    // Any of the three reads may run out of bytes.
    if (!time_ms || !length || !bytes) {
      return fail("the capture ends inside record {}", datagrams.size());
    }
    datagrams.push_back({*time_ms, Bytes(bytes->begin(), bytes->end())});
  }
  return datagrams;
}

}  // namespace corvane::games
