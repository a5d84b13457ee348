// The built-in pack and the world circuits against real data.

#include <gtest/gtest.h>

#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "track/map.h"
#include "track/pack/registry.h"
#include "track/testing/circuits.h"
#include "track/world/circuit_file.h"
#include "track/world/fit.h"

namespace corvane::track {
namespace {

using corvane::testing::game_data;
using corvane::testing::must;

constexpr const char* catalogue = "tracks/gt7/index.json";

TrackLibrary builtin_library() {
  return {.pack = load_game_pack("gt7", std::nullopt)};
}

TEST(RealCircuits, TheBuiltInPackIsValidWithOrWithoutGameData) {
  const auto info = pack_info("gt7", std::nullopt);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->layouts > 0, path_exists(game_data(catalogue)));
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
    const TrackMap map = build_track_map(library, circuit.line, nullptr).value();
    EXPECT_EQ(map.id, circuit.id);
    EXPECT_EQ(map.quality, MapQuality::surveyed);
    for (const Polyline& wall : map.walls) {
      ++walls;
      for (const Point point : widen_points(wall)) {
        ASSERT_FALSE(line_passes_within(circuit.line, point, 0.35));
      }
    }
  }
  EXPECT_GT(walls, 0U);
}

TEST(RealCircuits, BoardsStandBeforeTheCornersInBothDirections) {
  REQUIRE_GAME_DATA(catalogue);
  const TrackLibrary library = builtin_library();
  const std::vector<Point> lap = library.pack->circuit("gt7:0457d4")->centre().points;
  for (const auto& [points, name] :
       {std::pair(lap, "Deep Forest Raceway"),
        std::pair(testing::backwards(lap), "Deep Forest Raceway (Reverse)")}) {
    const TrackLine driven = line_from_points(points);
    const TrackMap map = build_track_map(library, driven, nullptr).value();
    EXPECT_EQ(map.name, name);
    EXPECT_FALSE(map.boards.empty());
    for (const BrakingBoard& board : map.boards) {
      const double along_m = project_onto_line(driven, {board.x, board.z})->along;
      EXPECT_NEAR(wrap(board.entry_m - along_m, driven.length()), board.n, 5) << name;
    }
  }
}

}  // namespace
}  // namespace corvane::track
