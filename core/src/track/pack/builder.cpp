/*
 * Turns a parsed catalogue into a sorted pack, one configuration at a time. A forward layout gets
 * a centre line, plus edges, walls and labels if it has a bundle, while a reverse layout merely
 * refers to its forward one. The reverse pairs are therefore worked out before the loop. A helper
 * that cannot make a usable track returns nothing, and build_pack then leaves that configuration
 * out.
 */
#include "track/pack/builder.h"

#include <algorithm>
#include <utility>

#include "base/text.h"
#include "track/outline.h"

namespace corvane::track {
namespace {

constexpr std::string_view reverse_suffix = " (Reverse)";
constexpr double min_survey_coverage = 0.5;

// The pointer leads into the map itself, so it holds for as long as that entry does, while the key
// may be a temporary.
template <typename Map>
const typename Map::mapped_type* look_up(const Map& map, const std::string& key) {
  const auto found = map.find(key);
  return found == map.end() ? nullptr : &found->second;
}

std::string forward_name(std::string_view name) {
  // Repeated suffixes are stripped as well, and the space left before them is trimmed, so "Oval
  // (Reverse) (Reverse)" gives "Oval".
  while (name.ends_with(reverse_suffix)) {
    name.remove_suffix(reverse_suffix.size());
  }
  return std::string(trim(name));
}

// The pairs that the signatures name, and for the other reverse layouts the one their name implies.
ReversePairs pair_reverse_layouts(const Catalogue& catalogue) {
  // Filled completely before any pairing, so a reverse layout may come before its forward one in
  // the catalogue. If two configurations share a name, the later one's id stands.
  std::map<std::string, std::string> ids_by_name;
  for (const PackConfiguration& configuration : catalogue.configurations) {
    ids_by_name[configuration.official_name] = configuration.official_id.value_or("");
  }
  ReversePairs pairs = catalogue.reverse_pairs;
  for (const PackConfiguration& configuration : catalogue.configurations) {
    const std::string* forward_id = look_up(ids_by_name, forward_name(configuration.official_name));
    if (configuration.reverse && forward_id != nullptr) {
      // try_emplace leaves an existing entry alone, so a pair named by a signature wins over one
      // implied by a name.
      pairs.try_emplace(configuration.official_id.value_or(""), *forward_id);
    }
  }
  return pairs;
}

// An installed line is the base and the path can merely fill a hole in it. When the gap cannot be
// filled, the installed line is used as it is; with neither source the outline is empty, which
// forward_track rejects.
Outline centre_line(const std::vector<Point>* installed, const std::vector<Point>* path) {
  if (installed == nullptr) {
    return path != nullptr ? normalize_outline(*path) : Outline{};
  }
  const auto completed = path != nullptr ? close_outline_gap(*installed, *path) : std::nullopt;
  return normalize_outline(completed ? *completed : *installed);
}

std::vector<float> stored_offsets(const Profile& profile) {
  std::vector<float> stored;
  for (const double offset_m : profile) {
    // Stored offsets have one entry for each point of the profile, so a point without a border
    // needs a value and gets 0.
    stored.push_back(std::isfinite(offset_m) ? round_metres(offset_m) : 0);
  }
  return stored;
}

// Empty when the circuit has no such border anywhere.
std::vector<float> stored_outer_offsets(const Profile& profile) {
  std::vector<float> stored = stored_offsets(profile);
  if (std::ranges::all_of(stored, [](float offset_m) { return offset_m == 0; })) {
    stored.clear();
  }
  return stored;
}

void add_survey(PackTrack& track, const Outline& centre, const PackBundle& bundle) {
  // Labels do not depend on the edges, so they are kept even when the coverage check below stops
  // the rest.
  track.labels = bundle.labels;
  const auto [left, right, coverage] = edge_offsets(centre, bundle.edges);
  // At a coverage of exactly 0.5 the survey is still refused, and the track keeps its centre line
  // without edges or an update time.
  if (coverage <= min_survey_coverage) {
    return;
  }
  track.left = stored_offsets(left.edge);
  track.right = stored_offsets(right.edge);
  track.runoff_left = stored_outer_offsets(left.runoff);
  track.runoff_right = stored_outer_offsets(right.runoff);
  track.wall_left = stored_outer_offsets(left.wall);
  track.wall_right = stored_outer_offsets(right.wall);
  track.updated = bundle.updated_at;
}

PackTrack named_track(const PackConfiguration& configuration, const std::string& id) {
  PackTrack track;
  track.id = pack_track_id(id);
  track.name = configuration.official_name;
  track.layout = configuration.layout;
  return track;
}

// The result holds no geometry of its own. Pairs are looked up by the catalogue's raw ids, and
// both ids are converted with pack_track_id so that the reference matches the forward track's id.
std::optional<PackTrack> reverse_track(const PackConfiguration& configuration,
                                       const std::string& id, const ReversePairs& pairs) {
  const std::string* forward_id = look_up(pairs, id);
  if (forward_id == nullptr) {
    return std::nullopt;
  }
  PackTrack track = named_track(configuration, id);
  track.reverse_of = pack_track_id(*forward_id);
  return track;
}

std::optional<PackTrack> forward_track(const PackConfiguration& configuration,
                                       const std::string& id, const Catalogue& catalogue,
                                       const PathsById& installed) {
  const Outline centre = centre_line(look_up(installed, id), look_up(catalogue.paths, id));
  if (centre.points.size() < min_circuit_points) {
    return std::nullopt;
  }
  PackTrack track = named_track(configuration, id);
  track.closed = centre.closed;
  track.center = round_points(centre.points);
  if (const PackBundle* bundle = look_up(catalogue.bundles, configuration.bundle_file)) {
    // The offsets are measured from the same outline that was stored as the centre, so entry i of
    // an edge belongs to centre point i.
    add_survey(track, centre, *bundle);
  }
  return track;
}

}  // namespace

TrackPack build_pack(const Catalogue& catalogue, const PathsById& installed, std::string built) {
  TrackPack pack;
  pack.game = catalogue_game;
  pack.built = std::move(built);
  const ReversePairs pairs = pair_reverse_layouts(catalogue);
  for (const PackConfiguration& configuration : catalogue.configurations) {
    if (!configuration.official_id) {
      continue;
    }
    const std::string& id = *configuration.official_id;
    auto track = configuration.reverse ? reverse_track(configuration, id, pairs)
                                       : forward_track(configuration, id, catalogue, installed);
    if (track) {
      pack.tracks.push_back(std::move(*track));
    }
  }
  // A stable sort keeps tracks of the same name in catalogue order, so the same input gives the
  // same pack.
  std::ranges::stable_sort(pack.tracks, {}, &PackTrack::name);
  return pack;
}

}  // namespace corvane::track
