#include "track/pack/circuit.h"

#include <cmath>

#include <gtest/gtest.h>

#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

using namespace testing;

TEST(PackCircuit, AReverseLayoutTurnsItsCircuitAround) {
  PackTrack forward = surveyed(pack_track_of("oval", oval()));
  forward.wall_left.assign(forward.center.size(), 0);
  forward.wall_left.front() = -9;
  forward.runoff_left = {-8};
  PackTrack beyond_floats = pack_track_of("far", oval());
  beyond_floats.center[3].x = INFINITY;
  const LoadedPack pack = build_loaded_pack(
      pack_of({reverse_track_of("back", "oval"), reverse_track_of("orphan", "gone"), forward,
               beyond_floats, reverse_track_of("far back", "far")}));

  ASSERT_EQ(pack.circuits.size(), 2U);
  const PackCircuit& back = pack.circuits[1];
  EXPECT_EQ(back.name, "Circuit back");
  EXPECT_TRUE(back.reversed && back.surveyed);
  EXPECT_EQ(back.centre().points, backwards(pack.circuits[0].centre().points));
  EXPECT_EQ(back.line.points.front(), back.line.points.back());
  EXPECT_EQ(back.left.edge.front(), -5);
  EXPECT_EQ(back.right.edge.front(), 4);
  EXPECT_EQ(back.right.wall.back(), 9);
  EXPECT_TRUE(std::isnan(back.right.wall.front())) << "0 means no wall";
  EXPECT_TRUE(back.right.runoff.empty()) << "not one value for each point";
}

TEST(PackCircuit, IsFoundByShapeAndDirection) {
  const LoadedPack pack = build_loaded_pack(
      pack_of({pack_track_of("beside", shifted(oval(), {0, 8})), pack_track_of("oval", oval()),
               reverse_track_of("back", "oval"), pack_track_of("loop", lopsided_loop())}));
  const std::vector<Point> lap = oval();
  const struct {
    const char* name;
    std::vector<Point> driven;
    std::string found;
  } cases[] = {
      {"the closer of two", lap, "oval"},
      {"reverse layout", backwards(lap), "back"},
      {"wrong way round", backwards(lopsided_loop()), ""},
      {"part of a lap", {lap.begin(), lap.end() - 40}, ""},
      {"too far off", shifted(lap, {0, -25}), ""},
  };
  for (const auto& c : cases) {
    const PackCircuit* circuit = find_pack_circuit(pack, line_from_points(c.driven));
    EXPECT_EQ(circuit != nullptr ? circuit->id : "", c.found) << c.name;
  }
}

}  // namespace
}  // namespace corvane::track
