/*
 * Checks that a known circuit is found again after its points are turned, shifted, reversed or
 * mirrored and started elsewhere, and that another shape, an empty line and an open circuit are
 * refused. The first test lets world_geometry choose from a pack of two; the second asks
 * align_world_track directly.
 */
#include "track/world/fit.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

using testing::world_track_of;

TEST(WorldFit, PlacesACircuitInTheDrivenDirection) {
  WorldPack pack;
  pack.tracks = {world_track_of(testing::oval(800, 70)), world_track_of(testing::lopsided_loop())};
  for (const bool mirrored : {false, true}) {
    for (const bool reversed : {false, true}) {
      SCOPED_TRACE(::testing::Message() << "mirrored " << mirrored << ", reversed " << reversed);
      std::vector<Point> lap = testing::lopsided_loop();
      for (Point& point : lap) {
        // Taking (x, z) to (-z, x) is a quarter turn; negating x as well makes it a reflection,
        // which no rotation can undo.
        point = Point{-point.z, mirrored ? -point.x : point.x} + Point{900, -400};
      }
      std::rotate(lap.begin(), lap.begin() + 200, lap.end());
      const TrackLine driven = line_from_points(reversed ? testing::backwards(lap) : lap);

      const auto placed = world_geometry(pack, driven.points);
      ASSERT_TRUE(placed);
      EXPECT_EQ(placed->track, &pack.tracks[1]);
      const auto first = project_onto_line(driven, placed->centre[10]);
      EXPECT_LT(first->offset, 5);
      EXPECT_GT(project_onto_line(driven, placed->centre[20])->along, first->along);
      // Driving against the circuit's direction swaps the sides, so the 4 m half width moves from
      // left to right.
      EXPECT_NEAR(distance(placed->left[10], placed->centre[10]), reversed ? 7 : 4, 1e-6);
      EXPECT_NEAR(distance(placed->right[10], placed->centre[10]), reversed ? 4 : 7, 1e-6);
    }
  }
}

TEST(WorldFit, RefusesAnotherShapeAndAnOpenCircuit) {
  WorldTrack track = world_track_of(testing::lopsided_loop());
  const double length_m = line_from_points(testing::lopsided_loop()).length();
  // 314 is about pi times the radius of 100, so the oval is about as long as the loop and the
  // length check alone cannot refuse it.
  EXPECT_FALSE(align_world_track(track, testing::oval(length_m / 2 - 314, 100)));
  EXPECT_FALSE(align_world_track(track, {}));
  track.closed = false;
  EXPECT_FALSE(align_world_track(track, testing::lopsided_loop()));
}

}  // namespace
}  // namespace corvane::track
