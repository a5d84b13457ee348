/*
 * Runs place_braking_boards on generated ovals and checks how many boards come out, where they
 * stand and whether they are estimated or confirmed.
 */
#include "track/boards.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "track/testing/circuits.h"

namespace corvane::track {
namespace {

Roadway roadway_of(std::vector<Point> points, bool closed = true) {
  return learned_roadway({std::move(points), closed}, {});
}

TEST(Boards, StandOutsideEachCornerWhereverTheLapStarts) {
  // On a straight, just before a bend and inside one.
  for (const ptrdiff_t start : {0, 90, 125}) {
    std::vector<Point> points = testing::oval();
    std::rotate(points.begin(), points.begin() + start, points.end());
    std::vector<BrakingBoard> boards = place_braking_boards(std::nullopt, roadway_of(points));
    ASSERT_EQ(boards.size(), 6U) << start;
    EXPECT_LT(boards.front().entry_m, boards.back().entry_m);
    EXPECT_EQ(boards.back().corner, 2);

    // Keeps the boards beside the straight with negative z, whose corner begins near x = 297.
    // Exactly one corner's three boards must remain wherever the lap starts.
    std::erase_if(boards, [](const BrakingBoard& board) { return board.z > 0; });
    ASSERT_EQ(boards.size(), 3U) << start;
    for (const BrakingBoard& board : boards) {
      EXPECT_NEAR(board.x, 297 - board.n, 4);
      EXPECT_EQ(board.z, -9);
      EXPECT_TRUE(board.left);
      EXPECT_EQ(board.source, BoardSource::estimated);
    }
  }
}

TEST(Boards, NeedAStraightBeforeARealCorner) {
  const std::vector<Point> oval = testing::oval();
  // Straights of 170 m miss the 180 m minimum, and a radius of 150 m is flatter than the 140 m at
  // which a line counts as curved. The circle is one span all the way round with no straight
  // before it. The cut line leaves its first corner too little straight, so one corner's three
  // boards remain.
  const struct {
    const char* name;
    Roadway roadway;
    size_t boards;
  } cases[] = {
      {"short straights", roadway_of(testing::oval(170, 50)), 0},
      {"gentle bends", roadway_of(testing::oval(300, 150)), 0},
      {"circle", roadway_of(testing::oval(0, 100)), 0},
      {"open line that starts near a corner", roadway_of({oval.begin() + 60, oval.end()}, false),
       3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(place_braking_boards(std::nullopt, c.roadway).size(), c.boards) << c.name;
  }
}

TEST(Boards, ConfirmedOnesReplaceTheEstimateAtTheirCorner) {
  // `near` lies about 30 m from the entry, well within reach. The single 300 ft board replaces
  // that corner's three, and the other corner keeps its estimate, which makes four. `left` is
  // false, so the board moves across the road to z = 9.
  const ConfirmedCorner confirmed[] = {{.track = "gt7:oval",
                                        .near = {320, 20},
                                        .boards = {300},
                                        .left = false,
                                        .feet = true,
                                        .reference = "guide"}};
  const Roadway roadway = roadway_of(testing::oval());
  const auto boards = place_braking_boards("gt7:oval", roadway, confirmed);
  ASSERT_EQ(boards.size(), 4U);
  EXPECT_NEAR(boards[0].x, 297 - 91.44, 4);
  EXPECT_EQ(boards[0].z, 9);
  EXPECT_FALSE(boards[0].left);
  EXPECT_EQ(boards[0].source, BoardSource::confirmed);
  EXPECT_EQ(boards[1].source, BoardSource::estimated);
  EXPECT_EQ(place_braking_boards("gt7:other", roadway, confirmed).size(), 6U);
}

}  // namespace
}  // namespace corvane::track
