/*
 * Builds the asset blob in one pass over the files: each is compressed into a separate buffer
 * while its index entry goes straight into the blob, and the buffer is appended last. The script
 * digests are worked out beforehand, because their field opens the blob.
 */
#include "assets/pack.h"

#include <set>
#include <stdexcept>

#include <brotli/encode.h>

#include "assets/blob_format.h"
#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"

namespace corvane::assets {
namespace {

// The two qualities above this one save a tenth more and take ten times as long.
constexpr int quality = 9;
constexpr int window_bits = 22;

Bytes compress(ByteView plain) {
  // Brotli takes `size` as the room in the buffer and gives it back as the length written, hence
  // the resize below.
  size_t size = BrotliEncoderMaxCompressedSize(plain.size());
  Bytes stream(size);
  if (!BrotliEncoderCompress(quality, window_bits, BROTLI_MODE_GENERIC, plain.size(), plain.data(),
                             &size, stream.data())) {
    throw std::runtime_error("Brotli could not compress an asset");
  }
  stream.resize(size);
  return stream;
}

void append_field(Bytes& blob, ByteView field) {
  append_le(blob, static_cast<BlobLength>(field.size()));
  append(blob, field);
}

// Hashes the plain content, before compression. The set sorts the sources and drops repeats, so
// two scripts with equal content give one source.
std::string script_digests(const std::map<std::string, std::string>& files) {
  std::set<std::string> sources;
  for (const auto& [key, content] : files) {
    if (key.starts_with("/assets/") && key.ends_with(".js")) {
      sources.insert(fmt::format("'sha256-{}'", to_base64(sha256(as_bytes(content)))));
    }
  }
  return join(sources, " ");
}

}  // namespace

Bytes pack_assets(const std::map<std::string, std::string>& files) {
  Bytes blob;
  append_field(blob, as_bytes(script_digests(files)));
  append_le(blob, static_cast<BlobLength>(files.size()));
  Bytes streams;
  for (const auto& [key, content] : files) {
    const Bytes stream = compress(as_bytes(content));
    append_field(blob, as_bytes(key));
    append_le(blob, static_cast<BlobLength>(content.size()));
    // The offset is the length of the streams so far, so it must be written before this stream is
    // appended. If the first stream has 10 bytes, the entries say 0 and then 10.
    append_le(blob, static_cast<BlobLength>(streams.size()));
    append_le(blob, static_cast<BlobLength>(stream.size()));
    append(streams, stream);
  }
  append(blob, streams);
  return blob;
}

}  // namespace corvane::assets
