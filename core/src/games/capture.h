#pragma once

#include <cstdint>
#include <vector>

#include "base/bytes.h"
#include "base/file.h"
#include "base/result.h"

namespace corvane::games {

struct CapturedDatagram {
  uint32_t time_ms = 0;  // Since the first.
  Bytes bytes;
};

// Reads a `.udp.gz` capture: one gzip stream of records, each a u32 time, a u16 length and that
// many bytes, as the game sent them.
Result<std::vector<CapturedDatagram>> read_capture(const Path& path);

}  // namespace corvane::games
