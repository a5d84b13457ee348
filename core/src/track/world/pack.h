// World tracks are real circuits that belong to no game. They lend their edges to the tracks that
// no pack has surveyed. Everything here is safe to use from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/file.h"
#include "base/json/describe.h"
#include "track/point.h"

namespace corvane::track {

inline constexpr std::string_view world_pack_format = "kelvra-world-tracks";
inline constexpr uint32_t world_pack_version = 1;

struct WorldTrack {
  std::string id;
  std::string name;
  bool closed = false;
  std::vector<StoredPoint> center;
  std::vector<float> left;  // Half widths in metres; the lists need not be as long as `center`.
  std::vector<float> right;
};
JSON_RECORD(WorldTrack, (id, name, closed, center, left, right))

struct WorldPack {
  std::string format{world_pack_format};
  uint32_t version = world_pack_version;
  std::string built;
  std::vector<WorldTrack> tracks;

  bool is_supported() const { return format == world_pack_format && version == world_pack_version; }
};
JSON_RECORD(WorldPack, (format, version, built, tracks))

// From the JSON text, in whatever format and version; the error is the JSON reader's.
Result<WorldPack> parse_world_pack(std::string_view text);

// The circuits that come with the program, read once from builtin_world_pack_path(). Empty when
// that file is missing or damaged, as in a build without game data.
std::span<const WorldTrack> builtin_world_tracks();

// The file world-tracks.json.gz in share/corvane-app beside the program's folder: a pack of its
// own, in the format that a refresh writes, which a user may replace.
Path builtin_world_pack_path();

// The circuits of the data folder's pack file, then each of `builtin` whose id the file lacks,
// under the file's `built`. Without a usable file, `builtin` alone with no `built`; null when that
// is empty too.
std::shared_ptr<const WorldPack> merge_world_packs(Result<WorldPack> installed,
                                                   std::span<const WorldTrack> builtin);

// The merged pack of the data folder, read once until the cache is cleared.
std::shared_ptr<const WorldPack> load_world_pack(const Path& data_dir);

// To be called when something else has replaced the files of the data folder.
void clear_world_cache();

// A downloaded circuit file and the key of its circuit, such as "Monza".
struct CircuitFile {
  std::string_view key;
  std::string_view text;
};

// Replaces the installed pack with the usable ones of `files`, and gives their number. On failure
// the installed pack is as it was.
Result<size_t> refresh_world_pack(const Path& data_dir, std::span<const CircuitFile> files,
                                  std::string built);

}  // namespace corvane::track
