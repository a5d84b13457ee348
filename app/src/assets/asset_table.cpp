/*
 * Serves the files packed into one blob, which stay Brotli-compressed in memory and are unpacked
 * anew for each lookup. The constructor reads the index, checks that every stream lies inside the
 * blob and keeps views into it, so the blob must outlive the table. Page paths are decoded and
 * fall back to the start page; plain files and voice clips are found by their exact key or not at
 * all.
 */
#include "assets/asset_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

#include <brotli/decode.h>

#include "assets/blob_format.h"
#include "base/encoding.h"
#include "base/text.h"
#include "logging/log.h"

namespace corvane::assets {
namespace {

constexpr logging::Target logger("corvane_app_lib::assets");

// Compared with the end of the key, so .woff does not match a .woff2 file and the order is free.
constexpr auto content_types = std::to_array<std::pair<std::string_view, std::string_view>>({
    {".html", "text/html"},
    {".js", "text/javascript"},
    {".css", "text/css"},
    {".svg", "image/svg+xml"},
    {".woff", "application/font-woff"},
    {".woff2", "application/font-woff"},
    {".mp3", "audio/mpeg"},
});

std::string_view content_type_of(std::string_view key) {
  for (const auto& [extension, type] : content_types) {
    if (key.ends_with(extension)) {
      return type;
    }
  }
  return "application/octet-stream";
}

// A field is a length followed by that many bytes. A blob that is cut short makes value() throw.
ByteView read_field(ByteReader& reader) {
  return reader.take(reader.read_le<BlobLength>().value()).value();
}

std::string percent_decode(std::string_view text) {
  std::string decoded;
  while (!text.empty()) {
    // A percent sign counts only with two hex digits after it: "a%20b" becomes "a b", while "100%"
    // and "%zz" stay as they are.
    const auto byte = text.starts_with('%') && text.size() >= 3
                          ? from_hex(to_ascii_lower(text.substr(1, 2))).value_or(Bytes())
                          : Bytes();
    decoded += byte.empty() ? text.front() : static_cast<char>(byte.front());
    text.remove_prefix(byte.empty() ? 1 : 3);
  }
  // Repaired only once all is decoded, since the bytes of one character may come from several
  // escapes.
  return repair_utf8(decoded);
}

// Both "" and "/" give "/index.html", and "docs/" gives "/docs".
std::string key_of(std::string_view path) {
  if (path.ends_with('/')) {
    path.remove_suffix(1);
  }
  const std::string decoded = path.empty() ? "index.html" : percent_decode(path);
  return decoded.starts_with('/') ? decoded : "/" + decoded;
}

// The dot is left out, so a name can hold neither ".." nor an extension.
bool is_clip_name_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_' || c == '/';
}

}  // namespace

AssetTable::AssetTable(ByteView blob) {
  ByteReader reader(blob);
  script_digests_ = as_text(read_field(reader));
  const size_t count = reader.read_le<BlobLength>().value();
  struct Placed {
    std::string_view key;
    size_t size;
    size_t offset;
    size_t length;
  };
  // Offsets count from the end of the index, so it is read whole before any stream can be located.
  std::vector<Placed> index;
  index.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string_view key = as_text(read_field(reader));
    const size_t size = reader.read_le<BlobLength>().value();
    const size_t offset = reader.read_le<BlobLength>().value();
    index.push_back({key, size, offset, reader.read_le<BlobLength>().value()});
  }
  const ByteView streams = reader.rest();
  entries_.reserve(count);
  for (const Placed& file : index) {
    // Subtracts because offset + length could wrap around. With 100 bytes of streams, offset 90
    // and length 20, 20 is more than the 10 left. The first test keeps the subtraction from going
    // below zero.
    if (file.offset > streams.size() || file.length > streams.size() - file.offset) {
      throw std::out_of_range(fmt::format("the stream of {} lies outside the blob", file.key));
    }
    entries_.emplace(file.key, Entry{file.size, streams.subspan(file.offset, file.length)});
  }
}

std::optional<Bytes> AssetTable::get(std::string_view key) const {
  const auto found = entries_.find(key);
  if (found == entries_.end()) {
    return std::nullopt;
  }
  // A copy, because the decoder writes the number of bytes it produced into size.
  auto [size, stream] = found->second;
  Bytes plain(size);
  if (BrotliDecoderDecompress(stream.size(), stream.data(), &size, plain.data()) !=
      BROTLI_DECODER_RESULT_SUCCESS) {
    return std::nullopt;
  }
  return plain;
}

Result<AssetReply> AssetTable::resolve_asset(std::string_view path) const {
  const std::string key = key_of(path);
  // For "/settings" this tries /settings, /settings.html, /settings/index.html and /index.html. An
  // unknown path thus gets the start page, and the error is left for when that cannot be had
  // either.
  for (const std::string& candidate :
       {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
    if (auto bytes = get(candidate)) {
      // The type follows the candidate that was found, not the path that was asked for.
      return AssetReply{std::move(*bytes), content_type_of(candidate)};
    }
    logger.debug("no asset {}", candidate);
  }
  logger.error("asset not found: {}", key);
  return fail("asset not found: {}", key);
}

std::optional<AssetReply> AssetTable::file(std::string_view path) const {
  // Expects a path without a leading slash, and neither decodes it nor tries other names.
  const std::string key = fmt::format("/{}", path);
  auto bytes = get(key);
  if (!bytes) {
    return std::nullopt;
  }
  return AssetReply{std::move(*bytes), content_type_of(key)};
}

std::optional<Bytes> AssetTable::voice_clip(std::string_view name) const {
  // A name with other characters gives the same empty result as a clip that does not exist.
  return std::ranges::all_of(name, is_clip_name_char) ? get(fmt::format("/voice/{}.mp3", name))
                                                      : std::nullopt;
}

}  // namespace corvane::assets
