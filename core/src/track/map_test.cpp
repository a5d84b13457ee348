/*
 * Builds small libraries around a synthetic oval and checks the maps drawn from them. The cases
 * cover which source wins for geometry and name, where borders and marks appear, and how
 * map_for_game sets the key. Several expectations are exact JSON, so they also fix the rounding to
 * a decimetre and the written form. Points of the oval lie 3 m apart, which lets an index be read
 * as a distance along its first straight.
 */
#include "track/map.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "track/pack/circuit.h"
#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

using namespace testing;

TrackLibrary library_of(std::vector<TrackRecord> records, std::vector<PackTrack> circuits) {
  return {.tracks = std::move(records),
          .pack = std::make_shared<LoadedPack>(build_loaded_pack(pack_of(std::move(circuits))))};
}

std::optional<TrackMap> oval_map(const TrackLibrary& library, const WorldPack* world = nullptr) {
  return build_track_map(library, line_from_points(oval()), world);
}

// The width between the edges tells the sources apart: 12 m for a learned or approximate road, 11
// m for the fitted world and 9 m for the survey. The last case shows that name and geometry are
// chosen separately, with the driver's "Mine" on the pack's surveyed edges.
TEST(TrackMap, TakesTheBestGeometryAndNameItCanGet) {
  const TrackRecord unnamed = record_of("a", oval());
  TrackRecord named = unnamed;
  named.name = "Mine";
  const PackTrack circuit = pack_track_of("oval", oval());
  const WorldPack world{.tracks = {world_track_of(oval())}};
  const struct {
    TrackLibrary library;
    const WorldPack* world;
    MapQuality quality;
    const char* name;
    double width_m;
  } cases[] = {
      {library_of({unnamed}, {}), nullptr, MapQuality::learned, "Unknown Track", 12},
      {library_of({unnamed}, {}), &world, MapQuality::reference, "Real Circuit", 11},
      {library_of({}, {circuit}), nullptr, MapQuality::approximate, "Circuit oval", 12},
      {library_of({unnamed}, {circuit}), &world, MapQuality::reference, "Circuit oval", 11},
      {library_of({named}, {surveyed(circuit)}), &world, MapQuality::surveyed, "Mine", 9},
  };
  for (const auto& c : cases) {
    const TrackMap map = oval_map(c.library, c.world).value();
    EXPECT_EQ(map.quality, c.quality) << c.name;
    EXPECT_EQ(map.name, c.name);
    // Index 40 is taken on both sides because the edges run point for point, so the distance is
    // the road's width there.
    EXPECT_NEAR(distance(widen_points(map.left)[40], widen_points(map.right)[40]), c.width_m, 0.15);
    EXPECT_EQ(map.boards.size(), 6U);
  }
  // A world alone gives no map, since it can only be fitted to a centre line that a circuit or
  // record supplied.
  EXPECT_FALSE(oval_map(library_of({}, {}), &world));
}

TEST(TrackMap, DrawsWallsAndRunOffOnlyWhereTheyAre) {
  PackTrack circuit = surveyed(pack_track_of("oval", oval()));
  // Resizing fills the offsets with 0, which stands for no border. With just points 10 and 11 set,
  // one wall of two points and one polygon must come out, at x = 30 and x = 33.
  circuit.wall_left.resize(circuit.center.size());
  circuit.runoff_right.resize(circuit.center.size());
  for (const size_t i : {10, 11}) {
    circuit.wall_left[i] = -9;
    circuit.runoff_right[i] = 20;
  }
  const TrackMap map = oval_map(library_of({}, {circuit})).value();
  EXPECT_EQ(json::write(map.walls), "[[[30.0,-9.0],[33.0,-9.0]]]");
  EXPECT_EQ(json::write(map.runoff), "[[[30.0,5.0],[33.0,5.0],[33.0,20.0],[30.0,20.0]]]");
}

// The kerb at x = 60 widens the left edge to -9 at point 22 (66 m), and by point 23 (69 m) it is
// back at -6. Tarmac at 11.9 moves the right edge to 12 at point 40, while grass at point 60
// leaves it at 6.
TEST(TrackMap, LearnsEdgesAndMarksFromTheWheels) {
  SurfaceMap surface;
  surface_map_mark(surface, {60, -8}, kerb_bit);
  surface_map_mark(surface, {120, 11.9}, tarmac_bit);
  surface_map_mark(surface, {180, 10}, grass_bit);
  surface_map_mark(surface, {240, -31}, kerb_bit);
  TrackRecord record = record_of("a", oval());
  record.surface = surface_map_to_base64(surface);

  const TrackMap map = oval_map(library_of({record}, {})).value();
  EXPECT_EQ(map.left[22].z, -9);
  EXPECT_EQ(map.left[23].z, -6);
  EXPECT_EQ(map.right[40].z, 12);
  EXPECT_EQ(map.right[60].z, 6);
  // Tarmac widens the road but gives no mark, and the kerb at z = -31 is beyond the 30 m reach.
  // Positions are those of the surface cells, so (60, -8) comes back as (60.8, -8.3).
  EXPECT_EQ(json::write(map.marks), "[[60.8,-8.3,2.0],[180.8,9.8,4.0]]");
}

// The outline of an absurdly long lap has no points, which falls below the minimum for a circuit
// and so gives no map.
TEST(TrackMap, AnAbsurdlyLargeTrackHasNone) {
  std::vector<Point> points = oval();
  for (Point& point : points) {
    point = point * 1e9;
  }
  EXPECT_FALSE(
      build_track_map(library_of({record_of("a", points)}, {}), line_from_points(points), nullptr));
}

TEST(TrackMap, IsKeyedForItsGame) {
  TrackRecord record = record_of("a", oval());
  record.game_track = " 1234 ";
  const TrackMap map = oval_map(library_of({record}, {})).value();

  const json::Value reply = json::to_value(map_for_game(map, "f1"));
  EXPECT_EQ(reply["key"], "f1:1234");
  // The boards are read from the original map, which map_for_game left alone because it takes its
  // argument by value.
  EXPECT_EQ(json::write(map.boards.front()),
            R"({"n":150,"feet":false,"x":146.9,"z":-9.0,"left":true,"corner":1,"entryM":296.7,)"
            R"("source":"estimated"})");

  const TrackMap open_world = map_for_game(map, "fh");
  EXPECT_EQ(open_world.key, std::nullopt);
  EXPECT_TRUE(open_world.boards.empty());
}

TEST(TrackMap, WithoutACircuitIsKeyedByTheGamesIdElseItsName) {
  const struct {
    std::optional<std::string> key;
    std::string game_track;
    std::string name;
    // In order of precedence: an existing key, the game's id, then the trimmed name. A blank name
    // and the placeholder both leave the map without a key.
    std::optional<std::string> expected;
  } cases[] = {
      {std::nullopt, "", "  Tsukuba  ", "gt7:Tsukuba"},
      {std::nullopt, "13", "Tsukuba", "gt7:13"},
      {"gt7:d066e4", "13", "Tsukuba", "gt7:d066e4"},
      {std::nullopt, "", " \t", std::nullopt},
      {std::nullopt, "", std::string(unknown_track_name), std::nullopt},
  };
  for (const auto& c : cases) {
    const TrackMap map{.key = c.key, .name = c.name, .game_track = c.game_track};
    EXPECT_EQ(map_for_game(map, "gt7").key, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace corvane::track
