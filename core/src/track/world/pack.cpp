/*
 * Loads, merges and replaces the pack of real circuits. A load reads the data folder's file, adds
 * the circuits that came with the program and keeps the result in one process-wide cache; a
 * refresh builds a pack from circuit files, writes it and then clears that cache. The program's
 * own circuits sit in a separate static, so clearing the cache does not read them again.
 */
#include "track/world/pack.h"

#include <set>
#include <utility>

#include "base/json.h"
#include "logging/log.h"
#include "track/pack/cache.h"
#include "track/pack/file.h"
#include "track/world/circuit_file.h"

namespace corvane::track {
namespace {

constexpr logging::Target logger("corvane_core::track::pack");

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

std::vector<WorldTrack> read_builtin_world_tracks() {
  const Path file = builtin_world_pack_path();
  Result<WorldPack> pack = read_world_pack(file);
  if (!pack) {
    // A file that cannot be read costs only this warning: callers get an empty list, which the
    // static in builtin_world_tracks then keeps for the life of the process.
    logger.warn("no world circuits came with the program: {}: {}", file.string(), pack.error());
    return {};
  }
  return std::move(pack->tracks);
}

}  // namespace

Result<WorldPack> parse_world_pack(std::string_view text) {
  return json::read<WorldPack>(text);
}

Path builtin_world_pack_path() {
  std::error_code ignored;
  const Path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  // A program at /opt/app/bin/run gives /opt/app/share/corvane-app/world-tracks.json.gz, whatever
  // the working directory is.
  return (program.parent_path() / "../share/corvane-app/world-tracks.json.gz").lexically_normal();
}

std::span<const WorldTrack> builtin_world_tracks() {
  static const std::vector<WorldTrack> tracks = read_builtin_world_tracks();
  return tracks;
}

std::shared_ptr<const WorldPack> merge_world_packs(Result<WorldPack> installed,
                                                   std::span<const WorldTrack> builtin) {
  WorldPack pack;
  if (installed && installed->is_supported()) {
    pack = std::move(*installed);
  } else if (builtin.empty()) {
    return nullptr;
  }
  // Holds the installed ids only, so an installed circuit wins over the built-in one with the same
  // id, and its place in the order stays.
  std::set<std::string> ids;
  for (const WorldTrack& track : pack.tracks) {
    ids.insert(track.id);
  }
  for (const WorldTrack& track : builtin) {
    if (!ids.contains(track.id)) {
      pack.tracks.push_back(track);
    }
  }
  return std::make_shared<const WorldPack>(std::move(pack));
}

std::shared_ptr<const WorldPack> load_world_pack(const Path& data_dir) {
  const Path file = world_file(data_dir);
  return world_cache().get(
      file, [&] { return merge_world_packs(read_world_pack(file), builtin_world_tracks()); });
}

void clear_world_cache() {
  world_cache().clear();
}

Result<size_t> refresh_world_pack(const Path& data_dir, std::span<const CircuitFile> files,
                                  std::string built) {
  const WorldPack pack = world_pack_of(files, std::move(built));
  // This comes before the write, so that input without a usable circuit leaves the installed file
  // alone.
  if (pack.tracks.empty()) {
    return fail("no circuit could be read");
  }
  const Bytes compressed = TRY(compress_pack(json::write(pack)));
  TRY(write_pack_file(world_file(data_dir), compressed));
  // Must follow the write: a load between an earlier clear and the write would cache the old file
  // again.
  clear_world_cache();
  return pack.tracks.size();
}

}  // namespace corvane::track
