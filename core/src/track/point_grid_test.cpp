/*
 * Compares PointGrid with a plain scan over a raster of positions, then pins down ties, the filter
 * and the empty grid with small lists.
 */
#include "track/point_grid.h"

#include <vector>

#include <gtest/gtest.h>

namespace corvane::track {
namespace {

// On both sides of zero and of cell edges, where a key that orders cells wrongly loses points.
const std::vector<Point> scattered = {
    {-41, -39}, {-20, -0.5}, {-19.5, 0}, {-0.1, -0.1}, {0, 0},    {0.2, 19.9},
    {19.9, 20}, {20, -20},   {39, 41},   {-60, 15},    {55, -58}, {3, -25},
};

// Like the grid, accepts a point exactly at the reach. The strict comparison keeps the earliest of
// equally near points.
std::optional<size_t> nearest_by_scan(std::span<const Point> points, Point position,
                                      double reach_m) {
  std::optional<size_t> best;
  for (size_t i = 0; i < points.size(); ++i) {
    const double distance_m = distance(points[i], position);
    if (distance_m <= reach_m && (!best || distance_m < distance(points[*best], position))) {
      best = i;
    }
  }
  return best;
}

TEST(PointGrid, FindsWhatAScanOfEveryPointFinds) {
  const PointGrid grid(scattered);
  // With cells of 20 m, a reach of 0.5 touches one or two columns and a reach of 30 spans four.
  for (const double reach_m : {0.5, 12.0, 30.0}) {
    for (double x = -70; x <= 70; x += 3.5) {
      for (double z = -70; z <= 70; z += 3.5) {
        const Point position{x, z};
        const auto expected = nearest_by_scan(scattered, position, reach_m);
        EXPECT_EQ(grid.nearest(position, reach_m), expected) << x << ", " << z << " " << reach_m;
        // any_within leaves out a point exactly at the reach, which nearest accepts, so a match
        // alone is not enough.
        const bool within = expected && distance(scattered[*expected], position) < reach_m;
        EXPECT_EQ(grid.any_within(position, reach_m), within) << x << ", " << z << " " << reach_m;
      }
    }
  }
}

TEST(PointGrid, KeepsTheFirstOfEquallyNearPointsAndHonoursTheFilter) {
  const std::vector<Point> points = {{5, 5}, {-3, 2}, {5, 5}, {5, 5}};
  const PointGrid grid(points);
  EXPECT_EQ(grid.nearest({5, 6}, 2), 0U);
  // Three points coincide 1 m from the position. With index 0 refused the answer must be 2 and not
  // 3, which holds because the grid sorts its entries stably.
  EXPECT_EQ(grid.nearest({5, 6}, 2, [](size_t i) { return i != 0; }), 2U);
  EXPECT_EQ(grid.nearest({5, 6}, 0.5), std::nullopt);
  EXPECT_EQ(PointGrid({}).nearest({0, 0}, 100), std::nullopt);
}

}  // namespace
}  // namespace corvane::track
