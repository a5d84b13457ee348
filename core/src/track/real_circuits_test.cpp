// The built-in pack and the world circuits against real data.

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "games/capture.h"
#include "protocol/packet.h"
#include "protocol/testing/datagrams.h"
#include "track/map.h"
#include "track/pack/file.h"
#include "track/pack/registry.h"
#include "track/testing/circuits.h"
#include "track/world/circuit_file.h"
#include "track/world/fit.h"

namespace corvane::track {
namespace {

using corvane::testing::game_data;
using corvane::testing::must;

constexpr const char* catalogue = "tracks/gt7/index.json";
constexpr const char* world_circuits = "tracks/world/circuits";

TrackLibrary builtin_library() {
  // No data folder is given, so a pack installed on the machine running the tests cannot influence
  // them.
  return {.pack = load_game_pack("gt7", std::nullopt)};
}

// The cleaned line of one lap of a capture, as the session would learn it.
TrackLine driven_lap(const Path& capture, int lap) {
  std::vector<Point> path;
  for (const games::CapturedDatagram& datagram : must(games::read_capture(game_data(capture)))) {
    const protocol::Gt7Packet packet = protocol::testing::decrypted_packet(datagram.bytes);
    if (packet.lap_count == lap) {
      // Elements 0 and 2 are x and z. The height between them is dropped, as Point has none.
      path.push_back({packet.position_m[0], packet.position_m[2]});
    }
  }
  return line_from_points(resample_points(path, 2, 30, 0.6));
}

WorldTrack world_circuit(std::string_view key) {
  const std::string text = must(read_file(game_data(fmt::format("tracks/world/{}.csv", key))));
  return world_track_for_key(key, text).value();
}

TEST(RealCircuits, ALapOfSpaIsNamedAndFitted) {
  constexpr const char* capture = "captures/gt7-c-spa-3laps-derived.udp.gz";
  REQUIRE_GAME_DATA(capture);
  const TrackLine lap = driven_lap(capture, 2);

  const auto linked = link_track_to_pack(builtin_library(), testing::record_of("a", lap.points));
  ASSERT_TRUE(linked);
  EXPECT_EQ(linked->name, "Circuit de Spa-Francorchamps");

  const Outline outline = outline_of_lap(lap.points);
  EXPECT_TRUE(align_world_track(world_circuit("Spa"), outline.points));
  // The counterpart to the Spa check: a fit that accepted just any circuit would pass that one
  // too.
  EXPECT_FALSE(align_world_track(world_circuit("Monza"), outline.points));
}

TEST(RealCircuits, TheBuiltInPackIsValidWithOrWithoutGameData) {
  const auto info = pack_info("gt7", std::nullopt);
  // Even without game data the embedded pack must decode. It may be empty, but pack_info must not
  // return nothing.
  ASSERT_TRUE(info);
  // Holds in both directions: the pack has layouts exactly when the catalogue is present. A
  // program built with the data and tested without it, or the reverse, fails here.
  EXPECT_EQ(info->layouts > 0, path_exists(game_data(catalogue)));
}

TEST(RealCircuits, TheBuiltInWorldCircuitsAreThereWithGameDataOnly) {
  const WorldPack file = must(parse_world_pack(must(read_pack_file(builtin_world_pack_path()))));
  EXPECT_TRUE(file.is_supported());
  // The same rule as for the track pack: all 25 circuits with the data, a valid but empty file
  // without.
  EXPECT_EQ(file.tracks.size(), path_exists(game_data(world_circuits)) ? 25U : 0U);
  EXPECT_EQ(builtin_world_tracks().size(), file.tracks.size());
}

// Whether they came with the program or with a refresh, the circuits of one file are the same; and
// only closed ones can ever be placed on a driven lap.
TEST(RealCircuits, TheBuiltInWorldCircuitsAreTheDatasetAsARefreshReadsIt) {
  REQUIRE_GAME_DATA(world_circuits);
  const WorldPack refreshed = must(world_pack_of_folder(game_data(world_circuits), "2021-09-18"));
  const WorldPack builtin = must(parse_world_pack(must(read_pack_file(builtin_world_pack_path()))));
  // Comparing the written JSON covers the order of the tracks as well as their contents, so both
  // ways of making the pack must list them alike.
  EXPECT_EQ(json::write(builtin), json::write(refreshed));
  // An ASSERT, because at(20) below would throw on a shorter list.
  ASSERT_EQ(builtin.tracks.size(), 25U);
  EXPECT_EQ(builtin.tracks.at(20).id, "tum:Spa");
  EXPECT_EQ(builtin.tracks.at(20).name, "Circuit de Spa-Francorchamps");
  for (const WorldTrack& track : builtin.tracks) {
    EXPECT_TRUE(track.closed) << track.id;
  }
}

TEST(RealCircuits, WallsOfSurveyedCircuitsKeepClearOfTheCentre) {
  REQUIRE_GAME_DATA(catalogue);
  const TrackLibrary library = builtin_library();
  size_t walls = 0;
  for (const PackCircuit& circuit : library.pack->circuits) {
    if (!circuit.surveyed) {
      continue;
    }
    SCOPED_TRACE(circuit.name);
    // The circuit's own line plays the part of the driven one, so the map must come back with the
    // same id and as surveyed.
    const TrackMap map = build_track_map(library, circuit.line, nullptr).value();
    EXPECT_EQ(map.id, circuit.id);
    EXPECT_EQ(map.quality, MapQuality::surveyed);
    for (const Polyline& wall : map.walls) {
      ++walls;
      // Walls are kept as stored points in floats and are widened for the distance check. The
      // ASSERT ends the test at the first point within 0.35 m of the centre line, and the trace
      // names the circuit.
      for (const Point point : widen_points(wall)) {
        ASSERT_FALSE(line_passes_within(circuit.line, point, 0.35));
      }
    }
  }
  // Without this the test would pass if no map had any walls, as the loops above would check
  // nothing.
  EXPECT_GT(walls, 0U);
}

TEST(RealCircuits, BoardsStandBeforeTheCornersInBothDirections) {
  REQUIRE_GAME_DATA(catalogue);
  const TrackLibrary library = builtin_library();
  const std::vector<Point> lap = library.pack->circuit("gt7:0457d4")->centre().points;
  // The same points in opposite order must be recognised as the reverse layout, with boards placed
  // for that direction.
  for (const auto& [points, name] :
       {std::pair(lap, "Deep Forest Raceway"),
        std::pair(testing::backwards(lap), "Deep Forest Raceway (Reverse)")}) {
    const TrackLine driven = line_from_points(points);
    const TrackMap map = build_track_map(library, driven, nullptr).value();
    EXPECT_EQ(map.name, name);
    EXPECT_EQ(map.quality, MapQuality::surveyed) << name;
    // An empty list would let the loop below pass unchecked.
    EXPECT_FALSE(map.boards.empty());
    for (const BrakingBoard& board : map.boards) {
      const double along_m = project_onto_line(driven, {board.x, board.z})->along;
      // The distance from a board to its corner entry should match the board's number to within 5
      // m. wrap handles a corner just past the start: on a 4000 m lap, a board at 3950 and an
      // entry at 50 give -3900, which becomes 100.
      EXPECT_NEAR(wrap(board.entry_m - along_m, driven.length()), board.n, 5) << name;
    }
  }
}

}  // namespace
}  // namespace corvane::track
