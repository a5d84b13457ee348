// The drawing of a circuit that the interface lays under a driven line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json/describe.h"
#include "track/boards.h"
#include "track/library.h"
#include "track/pack/format.h"
#include "track/world/pack.h"

namespace corvane::track {

// Where a map's geometry came from.
enum class MapQuality {
  surveyed,     // A pack circuit with its edges.
  reference,    // A real-world circuit fitted to the line.
  approximate,  // A pack circuit's centre line.
  learned,      // A driven lap.
};
JSON_ENUM(MapQuality, "surveyed", "reference", "approximate", "learned")

using Polyline = std::vector<StoredPoint>;

// A spot near the road where the wheels met something other than asphalt, to a decimetre. In JSON
// it is the triple [x, z, kind].
struct SurfaceMark {
  float x = 0;
  float z = 0;
  float kind = 0;  // One surface bit, written like the coordinates.
};

void json_write(json::Writer& writer, const SurfaceMark& mark);
constexpr std::string_view typescript_form(std::type_identity<SurfaceMark>) {
  return "readonly [x: number, z: number, kind: number]";
}

struct TrackMap {
  std::optional<std::string> id;   // Of the pack circuit.
  std::optional<std::string> key;  // What the interface files its notes on the track under.
  std::string name;
  std::string layout;
  MapQuality quality = MapQuality::learned;
  bool closed = false;
  // The two edges, point for point across the road.
  Polyline left;
  Polyline right;
  std::vector<Polyline> walls;
  std::vector<Polyline> runoff;  // Polygons.
  std::vector<PackLabel> labels;
  std::vector<BrakingBoard> boards;
  std::vector<SurfaceMark> marks;
  float mark_size = surface_cell_m;  // The metres that one mark covers.
  uint32_t surface_laps = 0;
  std::string game_track;  // Of the library record; not part of the JSON form.
};
JSON_RECORD(TrackMap, (id, key, name, layout, quality, closed, left, right, walls, runoff, labels,
                       boards, marks, mark_size, surface_laps))

// The map of the circuit that `driven` is a lap of, from the library's pack, its records and the
// world tracks (which may be null). None when neither a circuit nor a record matches.
std::optional<TrackMap> build_track_map(const TrackLibrary& library, const TrackLine& driven,
                                        const WorldPack* world);

// The map as the interface gets it for a game: when no pack circuit gave it a key, keyed by the
// game's own track id, else by its name unless that is the placeholder of an unnamed track; and
// without key and boards for the open roads of Forza Horizon.
TrackMap map_for_game(TrackMap map, std::string_view game_key);

}  // namespace corvane::track
