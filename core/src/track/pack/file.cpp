#include "track/pack/file.h"

#include "base/compression.h"

namespace corvane::track {
namespace {

constexpr int best_compression = 9;

}  // namespace

Path pack_file_path(const Path& data_dir, std::string_view name) {
  return data_dir / "track-packs" / fmt::format("{}.json.gz", name);
}

Result<Bytes> compress_pack(std::string_view text) {
  if (text.size() > max_pack_text_bytes) {
    return fail("track pack is too large");
  }
  return gzip(as_bytes(text), best_compression);
}

Result<std::string> decompress_pack(ByteView compressed) {
  const Bytes text = TRY(gunzip(compressed, max_pack_text_bytes));
  return std::string(as_text(text));
}

Result<std::string> read_pack_file(const Path& file) {
  const std::string compressed = TRY(read_file(file, max_pack_text_bytes));
  return decompress_pack(as_bytes(compressed));
}

Status write_pack_file(const Path& file, ByteView compressed) {
  TRY(create_folder(file.parent_path()));
  return replace_file(file, with_extension(file, "gz.tmp"), as_text(compressed));
}

}  // namespace corvane::track
