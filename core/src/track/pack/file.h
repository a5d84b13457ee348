// What the files of track packs and of the world tracks have in common: their folder and container.
#pragma once

#include <string>
#include <string_view>

#include "base/file.h"

namespace corvane::track {

// A pack whose JSON text is longer than this counts as damaged.
inline constexpr size_t max_pack_text_bytes = size_t{32} * 1024 * 1024;

// `name` is a game's key, or "world".
Path pack_file_path(const Path& data_dir, std::string_view name);

// Refuses a text that decompress_pack() would not give back.
Result<Bytes> compress_pack(std::string_view text);
Result<std::string> decompress_pack(ByteView compressed);

// The JSON text in a pack file.
Result<std::string> read_pack_file(const Path& file);

// Replaces the file whole, creating its folder if need be.
Status write_pack_file(const Path& file, ByteView compressed);

}  // namespace corvane::track
