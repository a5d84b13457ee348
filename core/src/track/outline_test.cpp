/*
 * Cuts holes into an oval and checks when an outline counts as closed and when a second lap can
 * fill the hole.
 */
#include "track/outline.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

// The oval without `count` points (3 m each) from `first` on, starting after the hole.
std::vector<Point> oval_without(ptrdiff_t first, ptrdiff_t count) {
  std::vector<Point> points = testing::oval();
  std::rotate(points.begin(), points.begin() + first + count, points.end());
  points.erase(points.end() - count, points.end());
  return points;
}

// The small gap closes because it is under 40 m, the straight because both ends face along it. The
// bend's gap is wider and its ends point elsewhere, so it stays open.
TEST(Outline, IsClosedWhenItsEndsMeetOrFaceEachOther) {
  const struct {
    const char* name;
    std::vector<Point> points;
    bool closed;
  } cases[] = {
      {"small gap in a bend", oval_without(110, 10), true},
      {"missing straight", oval_without(30, 40), true},
      {"missing bend", oval_without(105, 40), false},
  };
  for (const auto& c : cases) {
    const Outline outline = normalize_outline(c.points);
    EXPECT_EQ(outline.closed, c.closed) << c.name;
    EXPECT_NEAR(distance(outline.points[20], outline.points[21]), 3, 0.05) << c.name;
  }
}

TEST(Outline, TakesItsMissingStretchFromAPathInEitherDirection) {
  const std::vector<Point> base = oval_without(105, 40);
  for (const auto& path : {testing::oval(), testing::backwards(testing::oval())}) {
    const auto completed = close_outline_gap(base, path);
    ASSERT_TRUE(completed);
    EXPECT_NEAR(line_from_points(*completed).length(), 905, 5);
  }
  EXPECT_FALSE(close_outline_gap(testing::oval(), testing::oval()));
  // Moved 500 m away, the path has no point on the base, so no stretch begins anywhere.
  EXPECT_FALSE(close_outline_gap(base, testing::shifted(testing::oval(), {0, 500})));
}

}  // namespace
}  // namespace corvane::track
