/*
 * Checks the polyline geometry on shapes small enough to work out by hand, and the search over a
 * line against a plain loop over its segments. Several tests share one hairpin of 210 m, whose
 * corner point is doubled so that a segment of zero length is covered too. The last test turns to
 * the runs of a profile.
 */
#include "track/geometry.h"

#include <gtest/gtest.h>

#include "track/profile.h"
#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

using Points = std::vector<Point>;

// Out along z = 0 and back along z = 10.
const TrackLine hairpin = line_from_points({{0, 0}, {100, 0}, {100, 0}, {100, 10}, {0, 10}});

TEST(Geometry, FindsPointsByDistance) {
  EXPECT_EQ(point_at_distance(hairpin, -5), (Point{0, 0}));
  // The hairpin's points lie at 0, 100, 100, 110 and 210 m, so 105 m is 5 m up the short
  // connector.
  EXPECT_EQ(point_at_distance(hairpin, 105), (Point{100, 5}));
  EXPECT_EQ(point_at_distance(hairpin, 999), (Point{0, 10}));
  EXPECT_EQ(line_stations(hairpin, 3), (Points{{0, 0}, {100, 5}, {0, 10}}));
  EXPECT_EQ(line_stations(hairpin, 1), (Points{{0, 0}}));
}

TEST(Geometry, LinesWithoutSegmentsGiveNoAnswers) {
  const TrackLine dot = line_from_points({{3, 4}});
  EXPECT_EQ(line_stations(dot, 2), (Points{{3, 4}, {3, 4}}));
  for (const TrackLine& line : {dot, line_from_points({})}) {
    EXPECT_FALSE(project_onto_line(line, {3, 4}));
    EXPECT_FALSE(line_passes_within(line, {3, 4}, 10));
    EXPECT_EQ(line_mismatch(line, hairpin, 10), infinity);
  }
}

// Position {40, 8} is 8 m from the first leg and 2 m from the last, whose foot lies 110 + 60 = 170
// m along. A window selects whole segments by where they start, so an end at 110 still admits the
// last leg and one at 109 does not.
TEST(Geometry, ProjectsWithinTheWindow) {
  const struct {
    const char* name;
    Point position;
    double from_m;
    double to_m;
    std::optional<double> along_m;
  } cases[] = {
      {"nearest leg", {40, 8}, -infinity, infinity, 170},
      {"tie goes to the earlier leg", {40, 5}, -infinity, infinity, 40},
      {"window ends before the nearer leg", {40, 8}, 0, 109, 40},
      {"leg that starts at the window's end", {40, 8}, 0, 110, 170},
      {"window starts after the nearer leg", {40, 2}, 120, 500, 170},
      {"window beyond the line", {40, 2}, 211, 500, std::nullopt},
      {"window before the line", {40, 2}, -50, -1, std::nullopt},
  };
  for (const auto& c : cases) {
    const auto projection = project_onto_line(hairpin, c.position, c.from_m, c.to_m);
    EXPECT_EQ(projection ? std::optional(projection->along) : std::nullopt, c.along_m) << c.name;
  }
}

TEST(Geometry, SkippingStretchesNeverMissesTheNearestSegment) {
  const TrackLine line = line_from_points(testing::lopsided_loop());
  for (int step = 0; step < 200; ++step) {
    const Point position = Point{std::cos(step), std::sin(step)} * (step * 2.5);
    double nearest_m = infinity;
    for (size_t k = 0; k + 1 < line.points.size(); ++k) {
      const TrackLine segment = line_from_points({line.points[k], line.points[k + 1]});
      nearest_m = std::min(nearest_m, project_onto_line(segment, position)->offset);
    }
    EXPECT_EQ(project_onto_line(line, position)->offset, nearest_m);
    EXPECT_TRUE(line_passes_within(line, position, nearest_m + 0.01));
    // The radius is exclusive: a line exactly that far away does not pass within it.
    EXPECT_FALSE(line_passes_within(line, position, nearest_m));
  }
}

TEST(Geometry, CleansADrivenPath) {
  // The jump from {10, 0} to {500, 0} is too long, yet {20, 8} is measured from {10, 0} again and
  // kept. Smoothing then halves the 8 m bump to 4.
  const Points path{{no_value, 0}, {0, 0},  {1, 0},  {10, 0}, {500, 0},
                    {20, 8},       {30, 0}, {40, 0}, {80, 0}};
  EXPECT_EQ(resample_points(path, 2, 30, 0.1), (Points{{0, 0}, {20, 4}, {40, 0}}));
}

TEST(Geometry, SimplifiesOnlyWithinTheTolerance) {
  const Points points{{0, 0}, {5, 1}, {10, 0}, {10, 10}, {12, 15}, {10, 20}};
  EXPECT_EQ(simplify_line(points, 1), (Points{{0, 0}, {10, 0}, {10, 10}, {12, 15}, {10, 20}}));
}

// The open square is 12 m long, so a spacing of 5 becomes two steps of 6; closed it is 16 m, and 7
// becomes two steps of 8.
TEST(Geometry, ResamplesEvenly) {
  const Points square{{0, 0}, {0, 0}, {4, 0}, {4, 4}, {0, 4}};
  EXPECT_EQ(resample_evenly(square, false, 5), (Points{{0, 0}, {4, 2}, {0, 4}}));
  EXPECT_EQ(resample_evenly(square, true, 7), (Points{{0, 0}, {4, 4}}));
  EXPECT_EQ(resample_evenly(square, true, 16), (Points{{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}}));
  for (const double absurd_m : {1e12, 1e300}) {
    EXPECT_TRUE(resample_evenly(Points{{0, 0}, {absurd_m, 0}}, false, 3).empty());
  }
}

TEST(Profile, RunsCrossTheStartOfALoopOnly) {
  using Runs = std::vector<std::vector<size_t>>;
  // Index 3 stands alone and makes no run; index 8 does so only when the ends are not joined.
  const Profile wall{1, 1, no_value, 1, no_value, 1, 1, no_value, 1};
  EXPECT_EQ(finite_runs(wall, true), (Runs{{5, 6}, {8, 0, 1}}));
  EXPECT_EQ(finite_runs(wall, false), (Runs{{0, 1}, {5, 6}}));
  EXPECT_EQ(finite_runs(Profile{1, 1, 1}, true), (Runs{{0, 1, 2}}));
}

}  // namespace
}  // namespace corvane::track
