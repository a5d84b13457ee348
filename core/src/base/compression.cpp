/*
 * Packs and unpacks whole buffers with zlib. The public DEFLATE functions choose a framing and
 * hand over to compress() or expand(), which loop alike: refill() aims the stream at what remains,
 * one zlib call advances its totals, and Z_OK means another pass. Those totals are the sole record
 * of progress, so the output may move between passes when it is resized.
 */
#include "base/compression.h"

#define ZLIB_CONST
#include <algorithm>
#include <new>

#include <zlib.h>

#include "base/numbers.h"
#include "base/scope_exit.h"

namespace corvane {
namespace {

// zlib chooses the framing by the sign and size of its window argument.
enum class Framing { raw = -MAX_WBITS, gzip = MAX_WBITS + 16 };

constexpr int default_memory_level = 8;
constexpr size_t first_output_bytes = size_t{16} * 1024;

// Points the stream at what is left of both buffers; zlib counts in 32 bits.
void refill(z_stream& stream, ByteView input, Bytes& output) {
  stream.next_in = input.data() + stream.total_in;
  stream.avail_in = saturate<uInt>(input.size() - stream.total_in);
  stream.next_out = output.data() + stream.total_out;
  stream.avail_out = saturate<uInt>(output.size() - stream.total_out);
}

Bytes compress(ByteView bytes, int level, Framing framing) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, static_cast<int>(framing), default_memory_level,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  const ScopeExit end([&] { deflateEnd(&stream); });
  // deflateBound() gives an upper bound for the result, so this buffer is only ever cut down,
  // never grown.
  Bytes output(deflateBound(&stream, bytes.size()));
  int status = Z_OK;
  while (status == Z_OK) {
    refill(stream, bytes, output);
    // True once the rest of the input fits zlib's 32-bit count. Of 5 GiB, the first pass offers 4
    // GiB less one byte with Z_NO_FLUSH; the pass that offers the last byte uses Z_FINISH, which
    // ends the stream.
    const bool last_input = stream.total_in + stream.avail_in == bytes.size();
    status = deflate(&stream, last_input ? Z_FINISH : Z_NO_FLUSH);
  }
  output.resize(stream.total_out);
  return output;
}

Result<Bytes> expand(ByteView compressed, size_t max_bytes, Framing framing) {
  z_stream stream{};
  if (inflateInit2(&stream, static_cast<int>(framing)) != Z_OK) {
    throw std::bad_alloc();
  }
  const ScopeExit end([&] { inflateEnd(&stream); });
  Bytes output;
  int status = Z_OK;
  while (status == Z_OK) {
    if (stream.total_out == output.size()) {
      // One byte beyond the limit is enough to tell that it is passed.
      const size_t growth = std::max(output.size(), first_output_bytes);
      // A limit of 1000 gives 1001 bytes; a large limit gives 16385, then 32771. The subtraction
      // cannot wrap: a full buffer of limit plus one has already returned below.
      output.resize(output.size() + std::min(growth, max_bytes - output.size()) + 1);
    }
    refill(stream, compressed, output);
    status = inflate(&stream, Z_NO_FLUSH);
    if (stream.total_out > max_bytes) {
      return fail(std::string(expands_beyond_limit));
    }
  }
  // The output had room, so Z_BUF_ERROR means that the input ran out before the stream's end.
  if (status != Z_STREAM_END) {
    return fail(status == Z_BUF_ERROR ? "unexpected end of file" : "corrupt deflate stream");
  }
  output.resize(stream.total_out);
  return output;
}

}  // namespace

Bytes deflate_raw(ByteView bytes, int level) {
  return compress(bytes, level, Framing::raw);
}

Result<Bytes> inflate_raw(ByteView compressed, size_t max_bytes) {
  return expand(compressed, max_bytes, Framing::raw);
}

Bytes gzip(ByteView bytes, int level) {
  return compress(bytes, level, Framing::gzip);
}

Result<Bytes> gunzip(ByteView compressed, size_t max_bytes) {
  return expand(compressed, max_bytes, Framing::gzip);
}

uint32_t crc32(ByteView bytes) {
  // This starting value, 0, is also the result for empty input.
  uLong crc = ::crc32(0L, Z_NULL, 0);
  // zlib takes at most 4 GiB a call.
  constexpr size_t most = 1U << 30U;
  for (size_t at = 0; at < bytes.size(); at += most) {
    const ByteView part = bytes.subspan(at, std::min(most, bytes.size() - at));
    crc = ::crc32(crc, part.data(), static_cast<uInt>(part.size()));
  }
  return static_cast<uint32_t>(crc);
}

}  // namespace corvane
