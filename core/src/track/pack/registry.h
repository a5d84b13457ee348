// Each game's track pack as the rest of the program sees it: the pack built into the program,
// merged with the one installed in the data folder. Only GT7 has one. Safe to use from any thread.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/file.h"
#include "base/json/describe.h"
#include "track/pack/cache.h"
#include "track/pack/circuit.h"

namespace corvane::track {

using DataDir = std::optional<Path>;

class PackRegistry {
 public:
  // `builtin_gt7` holds the bytes of a pack file and must outlive the registry.
  explicit PackRegistry(ByteView builtin_gt7) : builtin_gt7_(builtin_gt7) {}

  // The one of this process, with the pack that was built into the program.
  static PackRegistry& shared();

  // Decoded anew at every call.
  std::optional<TrackPack> builtin_pack(std::string_view game) const;

  // The built-in pack with the installed one merged in, read anew at every call.
  std::optional<TrackPack> merged_pack(std::string_view game, const DataDir& data_dir) const;

  // The merged pack, loaded once until the next clear(). Null for a game without a pack.
  std::shared_ptr<const LoadedPack> load(std::string_view game, const DataDir& data_dir);

  void clear() { cache_.clear(); }

 private:
  ByteView builtin_gt7_;
  PackCache<LoadedPack> cache_;
};

// None when the file is missing, damaged or for another game.
std::optional<TrackPack> installed_pack(const Path& data_dir, std::string_view game);

inline std::shared_ptr<const LoadedPack> load_game_pack(std::string_view game,
                                                        const DataDir& data_dir) {
  return PackRegistry::shared().load(game, data_dir);
}

// To be called when something else has replaced the files of the data folder.
inline void clear_pack_cache() {
  PackRegistry::shared().clear();
}

struct PackSummary {
  std::string game;
  std::string built;
  size_t layouts = 0;  // Reverse layouts included.
  size_t surveyed = 0;
};
JSON_RECORD(PackSummary, (game, built, layouts, surveyed))

std::optional<PackSummary> pack_info(std::string_view game, const DataDir& data_dir,
                                     PackRegistry& registry = PackRegistry::shared());

}  // namespace corvane::track
