#pragma once

#include <cstdint>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"

// DEFLATE in memory. Expanding always has a limit, since a small input can stand for gigabytes.
namespace corvane {

// The error of data that expands beyond its limit, as opposed to damaged data.
inline constexpr std::string_view expands_beyond_limit = "compressed data expands beyond its limit";

inline constexpr int default_compression = 6;
// The bytes as they are, in DEFLATE's framing: for a copy that must be on disk at once and soon
// goes, where even the quickest level would cost tens of milliseconds a megabyte.
inline constexpr int no_compression = 0;

// Without zlib or gzip framing.
Bytes deflate_raw(ByteView bytes, int level = default_compression);
Result<Bytes> inflate_raw(ByteView compressed, size_t max_bytes);

// One gzip member; whatever follows it is ignored.
Bytes gzip(ByteView bytes, int level = default_compression);
Result<Bytes> gunzip(ByteView compressed, size_t max_bytes);

// zlib's CRC-32, with which a record tells that it was written whole.
uint32_t crc32(ByteView bytes);

}  // namespace corvane
