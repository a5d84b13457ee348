/*
 * Lists the survey bundles worth downloading and merges a freshly built pack into the one in the
 * data folder. pack_needs only reads: it compares the index with the merged pack and changes
 * neither the files nor the registry. refresh_pack holds the lock on the pack file while it loads
 * the known pack, builds the new one, counts the gains and writes. It then clears the registry, so
 * that the summary it returns comes from the new file.
 */
#include "track/pack/refresh.h"

#include <algorithm>
#include <set>
#include <utility>

#include "base/path_lock.h"
#include "track/pack/builder.h"
#include "track/pack/file.h"

namespace corvane::track {
namespace {

// Equal stamps count as up to date: a survey held from 2026-06 is wanted again once the index says
// 2026-07. A track without a survey, or with too few centre points, is out of date whatever its
// stamp.
bool is_up_to_date(const TrackPack& held, const PackConfiguration& configuration) {
  const std::string id = pack_track_id(configuration.official_id.value_or(""));
  const auto track = std::ranges::find(held.tracks, id, &PackTrack::id);
  return track != held.tracks.end() && track->is_surveyed() &&
         track->center.size() >= min_circuit_points &&
         track->updated >= configuration.bundle_updated_at;
}

PathsById installed_outlines(const LoadedPack& pack) {
  PathsById outlines;
  for (const PackCircuit& circuit : pack.circuits) {
    if (!circuit.reversed && circuit.id.starts_with(pack_id_prefix)) {
      outlines[circuit.id.substr(pack_id_prefix.size())] = circuit.centre().points;
    }
  }
  return outlines;
}

// A newer survey of a circuit that already had one is not counted.
size_t count_improved(const LoadedPack& before, const TrackPack& pack) {
  return static_cast<size_t>(std::ranges::count_if(pack.tracks, [&](const PackTrack& track) {
    const PackCircuit* known = before.circuit(track.id);
    return known == nullptr || (track.is_surveyed() && !known->surveyed);
  }));
}

Status store_pack(const Path& data_dir, TrackPack pack) {
  // Merges with the installed file alone, so tracks found only in the built-in pack are not copied
  // to disk. Encoding comes before the write, and a pack that cannot be encoded leaves the file
  // untouched.
  if (auto installed = installed_pack(data_dir, pack.game)) {
    pack = merge_track_packs(std::move(*installed), std::move(pack));
  }
  return write_pack_file(pack_file_path(data_dir, pack.game), TRY(encode_track_pack(pack)));
}

}  // namespace

std::vector<std::string> pack_needs(const Path& data_dir, const json::Value& index,
                                    const PackRegistry& registry) {
  const std::optional<TrackPack> held = registry.merged_pack(catalogue_game, data_dir);
  if (!held) {
    return {};
  }
  std::set<std::string> needed;
  for (const PackConfiguration& configuration : read_configurations(index)) {
    const std::string& file = configuration.bundle_file;
    if (is_bundle_path(file) && file.ends_with(".json") && !is_up_to_date(*held, configuration)) {
      needed.insert(file);
    }
  }
  return {needed.begin(), needed.end()};
}

Result<PackRefreshResult> refresh_pack(const Path& data_dir, const CatalogueDocuments& documents,
                                       std::string built, PackRegistry& registry) {
  const json::Array* configurations = documents.index["configurations"].as_array();
  if (configurations == nullptr || configurations->empty()) {
    return fail("the track list could not be read");
  }
  // Refreshes take turns, or one would write over what the other has just merged in.
  const PathLock turn(pack_file_path(data_dir, catalogue_game));
  const auto before = registry.load(catalogue_game, data_dir);
  if (!before) {
    return fail("this game has no track pack");
  }
  TrackPack pack =
      build_pack(read_catalogue(documents), installed_outlines(*before), std::move(built));
  // Must come before store_pack, which takes the pack over.
  const size_t improved = count_improved(*before, pack);
  TRY(store_pack(data_dir, std::move(pack)));
  // Without this, pack_info would report the pack cached by the load above. A failed write returns
  // earlier and keeps that cache.
  registry.clear();
  return PackRefreshResult{improved, pack_info(catalogue_game, data_dir, registry)};
}

}  // namespace corvane::track
