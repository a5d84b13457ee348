#include "track/world/pack.h"

#include <utility>

#include "base/json.h"
#include "track/pack/cache.h"
#include "track/pack/file.h"
#include "track/world/circuit_file.h"

namespace corvane::track {
namespace {

PackCache<WorldPack>& world_cache() {
  static PackCache<WorldPack> cache;
  return cache;
}

Path world_file(const Path& data_dir) {
  return pack_file_path(data_dir, "world");
}

Result<WorldPack> read_world_pack(const Path& file) {
  return parse_world_pack(TRY(read_pack_file(file)));
}

}  // namespace

Result<WorldPack> parse_world_pack(std::string_view text) {
  return json::read<WorldPack>(text);
}

std::shared_ptr<const WorldPack> load_world_pack(const Path& data_dir) {
  const Path file = world_file(data_dir);
  return world_cache().get(file, [&] {
    Result<WorldPack> pack = read_world_pack(file);
    return pack && pack->is_supported() ? std::make_shared<const WorldPack>(std::move(*pack))
                                        : nullptr;
  });
}

void clear_world_cache() {
  world_cache().clear();
}

Result<size_t> refresh_world_pack(const Path& data_dir, std::span<const CircuitFile> files,
                                  std::string built) {
  WorldPack pack{.built = std::move(built)};
  for (const CircuitFile& file : files) {
    if (auto track = world_track_for_key(file.key, file.text)) {
      pack.tracks.push_back(std::move(*track));
    }
  }
  if (pack.tracks.empty()) {
    return fail("no circuit could be read");
  }
  const Bytes compressed = TRY(compress_pack(json::write(pack)));
  TRY(write_pack_file(world_file(data_dir), compressed));
  clear_world_cache();
  return pack.tracks.size();
}

}  // namespace corvane::track
