/*
 * Decodes the built-in pack, merges the installed file into it and caches the result in the form
 * that the program looks circuits up in. load() calls merged_pack() on a cache miss, and
 * pack_info() counts what load() returns. A changed file goes unnoticed by load() until clear() is
 * called.
 */
#include "track/pack/registry.h"

#include <algorithm>
#include <utility>

#include "base/embedded.h"
#include "logging/log.h"
#include "track/pack/catalogue.h"
#include "track/pack/file.h"

namespace corvane::track {

CORVANE_EMBEDDED(builtin_gt7_pack)

namespace {

constexpr logging::Target logger("corvane_core::track::pack");

Result<TrackPack> read_track_pack(const Path& file) {
  return parse_track_pack(TRY(read_pack_file(file)));
}

}  // namespace

PackRegistry& PackRegistry::shared() {
  static PackRegistry registry(builtin_gt7_pack());
  return registry;
}

std::optional<TrackPack> PackRegistry::builtin_pack(std::string_view game) const {
  if (game != catalogue_game) {
    return std::nullopt;
  }
  Result<TrackPack> pack = decode_track_pack(builtin_gt7_);
  if (!pack) {
    logger.warn("built-in track pack: {}", pack.error());
    return std::nullopt;
  }
  return std::move(*pack);
}

std::optional<TrackPack> PackRegistry::merged_pack(std::string_view game,
                                                   const DataDir& data_dir) const {
  std::optional<TrackPack> pack = builtin_pack(game);
  // The built-in pack is the base: if it is missing or cannot be decoded, an installed file is not
  // even read.
  if (pack && data_dir) {
    if (auto installed = installed_pack(*data_dir, game)) {
      return merge_track_packs(std::move(*pack), std::move(*installed));
    }
  }
  return pack;
}

std::shared_ptr<const LoadedPack> PackRegistry::load(std::string_view game,
                                                     const DataDir& data_dir) {
  // Without a data folder the game's name is the key, so the purely built-in pack and a merged one
  // do not share a cache entry.
  return cache_.get(data_dir ? pack_file_path(*data_dir, game) : Path(game), [&] {
    const std::optional<TrackPack> pack = merged_pack(game, data_dir);
    return pack ? std::make_shared<const LoadedPack>(build_loaded_pack(*pack)) : nullptr;
  });
}

std::optional<TrackPack> installed_pack(const Path& data_dir, std::string_view game) {
  Result<TrackPack> pack = read_track_pack(pack_file_path(data_dir, game));
  // The path alone does not settle the game: a readable pack of another game may lie there, and
  // merging it would mix in foreign circuits.
  if (!pack || pack->game != game) {
    return std::nullopt;
  }
  return std::move(*pack);
}

std::optional<PackSummary> pack_info(std::string_view game, const DataDir& data_dir,
                                     PackRegistry& registry) {
  const auto pack = registry.load(game, data_dir);
  if (!pack) {
    return std::nullopt;
  }
  return PackSummary{.game = std::string(game),
                     .built = pack->built,
                     .layouts = pack->circuits.size(),
                     .surveyed = static_cast<size_t>(
                         std::ranges::count_if(pack->circuits, &PackCircuit::surveyed))};
}

}  // namespace corvane::track
