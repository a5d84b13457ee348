/*
 * Matches a driven line to a library record and a pack circuit, takes a centre line from them, and
 * draws edges, walls, run-off, boards and marks along it. Sources collects the findings first, and
 * the later helpers choose name, quality and geometry from it. The order in build_track_map
 * matters: a real-world fit replaces the centre line before the roadway is built, since the
 * boards, the marks and the traced edges are laid along that roadway. map_for_game then adapts a
 * finished map to one game.
 */
#include "track/map.h"

#include <array>
#include <ranges>
#include <tuple>
#include <utility>

#include "base/json.h"
#include "base/text.h"
#include "track/pack/circuit.h"
#include "track/point_grid.h"
#include "track/world/fit.h"

namespace corvane::track {
namespace {

constexpr double mark_reach_m = 30;
constexpr std::string_view open_world_game = "fh";

// What is known about the circuit being drawn; each may be missing.
struct Sources {
  const TrackRecord* record = nullptr;
  const PackCircuit* circuit = nullptr;
  std::optional<WorldGeometry> world;

  bool surveyed() const { return circuit != nullptr && circuit->surveyed; }
};

// A record's link to a circuit wins over geometry. When the pack does not hold the linked id, the
// search falls through to matching by the driven line, so a stale link still leaves a chance of a
// circuit.
const PackCircuit* matching_circuit(const LoadedPack* pack, const TrackRecord* record,
                                    const TrackLine& driven) {
  if (pack == nullptr) {
    return nullptr;
  }
  if (record != nullptr && record->catalog_id) {
    if (const PackCircuit* linked = pack->circuit(*record->catalog_id)) {
      return linked;
    }
  }
  return find_pack_circuit(*pack, driven);
}

Outline own_centre(const Sources& sources) {
  if (sources.circuit != nullptr) {
    return sources.circuit->centre();
  }
  return sources.record != nullptr ? outline_of_lap(sources.record->points) : Outline{};
}

// The world is tested first because it is set only when the circuit is not surveyed. A fitted
// world therefore outranks a plain pack circuit, giving reference rather than approximate.
MapQuality quality_of(const Sources& sources) {
  if (sources.world) {
    return MapQuality::reference;
  }
  if (sources.circuit == nullptr) {
    return MapQuality::learned;
  }
  return sources.surveyed() ? MapQuality::surveyed : MapQuality::approximate;
}

// A name that the driver or the game gave comes first, then the pack's, then the real world's.
std::pair<std::string, std::string> name_and_layout(const Sources& sources) {
  const TrackRecord* record = sources.record;
  if (sources.circuit != nullptr && (record == nullptr || !record->is_named())) {
    return {sources.circuit->name, sources.circuit->layout};
  }
  // The record cannot be null here: without one, a circuit would have returned above, and with
  // neither, build_track_map has already stopped for want of centre points.
  if (sources.world && record->name == unknown_track_name) {
    return {sources.world->track->name, ""};
  }
  return {record->name, record->layout};
}

TrackMap blank_map(const Sources& sources) {
  TrackMap map;
  std::tie(map.name, map.layout) = name_and_layout(sources);
  map.quality = quality_of(sources);
  if (sources.circuit != nullptr) {
    map.id = sources.circuit->id;
    map.key = sources.circuit->id;
    map.labels = sources.circuit->labels;
  }
  if (sources.record != nullptr) {
    map.surface_laps = sources.record->surface_laps;
    map.game_track = sources.record->game_track;
  }
  return map;
}

// Points are appended in the order of the indices, so a reversed run draws the same stretch
// backwards. The offsets must have an entry for each index passed in.
template <typename Indices>
void trace(Polyline& line, const Roadway& roadway, const Profile& offsets, const Indices& indices) {
  for (const size_t i : indices) {
    line.push_back(round_point(roadway.beside(i, offsets[i])));
  }
}

void draw_edges(TrackMap& map, const Roadway& roadway, const std::optional<WorldGeometry>& world) {
  // The fitted world brings its own edges, so the roadway's left and right profiles are not drawn
  // then.
  if (world) {
    map.left = round_points(world->left);
    map.right = round_points(world->right);
    return;
  }
  const auto whole_lap = std::views::iota(size_t{0}, roadway.centre.points.size());
  trace(map.left, roadway, roadway.left, whole_lap);
  trace(map.right, roadway, roadway.right, whole_lap);
}

// Called once for each side, with that side's edge as the inner boundary of the run-off.
void draw_walls_and_runoff(TrackMap& map, const Roadway& roadway, const Profile& edge,
                           const Borders& borders) {
  for (const auto& run : finite_runs(borders.wall, roadway.centre.closed)) {
    trace(map.walls.emplace_back(), roadway, borders.wall, run);
  }
  for (const auto& run : finite_runs(borders.runoff, roadway.centre.closed)) {
    Polyline& area = map.runoff.emplace_back();
    trace(area, roadway, edge, run);
    // Going out along the road edge and back along the outer border makes a ring that does not
    // cross itself. For points 10 and 11 with the edge at 5 and run-off at 20, the corners are
    // (30, 5), (33, 5), (33, 20), (30, 20).
    trace(area, roadway, borders.runoff, std::vector(run.rbegin(), run.rend()));
  }
}

void draw_marks(TrackMap& map, const Roadway& roadway, std::span<const SurfaceEntry> surface) {
  const PointGrid grid(roadway.centre.points);
  for (const auto& [position, kind] : surface_markers(surface)) {
    // The distance is to the nearest centre point, not to the road edge, so a mark 31 m from the
    // centre line is dropped.
    if (grid.any_within(position, mark_reach_m)) {
      map.marks.push_back(
          {round_metres(position.x), round_metres(position.z), static_cast<float>(kind)});
    }
  }
}

// The game's own id of the track, else the track's name; none while it has neither.
std::optional<std::string> key_for_game(const TrackMap& map, std::string_view game_key) {
  // Trimming comes before the test for emptiness, so an id of blanks falls back to the name, and "
  // 1234 " for "f1" becomes "f1:1234".
  const std::string_view game_track = trim(map.game_track);
  if (!game_track.empty()) {
    return fmt::format("{}:{}", game_key, game_track);
  }
  const std::string_view name = trim(map.name);
  if (!name.empty() && name != unknown_track_name) {
    return fmt::format("{}:{}", game_key, name);
  }
  return std::nullopt;
}

}  // namespace

std::optional<TrackMap> build_track_map(const TrackLibrary& library, const TrackLine& driven,
                                        const WorldPack* world) {
  Sources sources;
  sources.record = best_library_match(library, driven, std::nullopt);
  sources.circuit = matching_circuit(library.pack.get(), sources.record, driven);

  Outline centre = own_centre(sources);
  // Covers both a lap too short to draw and the empty outline that own_centre gives without a
  // circuit or record.
  if (centre.points.size() < min_circuit_points) {
    return std::nullopt;
  }
  // A surveyed circuit keeps its own centre, because its edge offsets belong to those centre
  // points and would be laid from the wrong places on another line.
  if (world != nullptr && centre.closed && !sources.surveyed()) {
    sources.world = world_geometry(*world, centre.points);
  }
  if (sources.world) {
    centre.points = sources.world->centre;
  }

  const std::vector<SurfaceEntry> surface = sources.record != nullptr
                                                ? surface_cells_from_base64(sources.record->surface)
                                                : std::vector<SurfaceEntry>{};
  const Roadway roadway = sources.surveyed()
                              ? surveyed_roadway(std::move(centre), sources.circuit->left.edge,
                                                 sources.circuit->right.edge)
                              : learned_roadway(std::move(centre), surface);

  // From here on the centre must be read through the roadway, as the local outline has been moved
  // into it.
  TrackMap map = blank_map(sources);
  map.closed = roadway.centre.closed;
  map.boards = place_braking_boards(map.id, roadway);
  draw_edges(map, roadway, sources.world);
  if (sources.surveyed()) {
    draw_walls_and_runoff(map, roadway, roadway.left, sources.circuit->left);
    draw_walls_and_runoff(map, roadway, roadway.right, sources.circuit->right);
  }
  draw_marks(map, roadway, surface);
  return map;
}

void json_write(json::Writer& writer, const SurfaceMark& mark) {
  // std::array deduces one element type from its values, which is why the kind is held as a float
  // like the coordinates.
  writer.value(std::array{mark.x, mark.z, mark.kind});
}

TrackMap map_for_game(TrackMap map, std::string_view game_key) {
  // This drops even a key that came from a pack circuit. For other games an existing key stays as
  // it is, and the map is a copy, so the caller's own is untouched.
  if (game_key == open_world_game) {
    map.boards.clear();
    map.key.reset();
  } else if (!map.key) {
    map.key = key_for_game(map, game_key);
  }
  return map;
}

}  // namespace corvane::track
