/*
 * Pins down how wheel positions become cells, the stored text, the behaviour at the size limit and
 * the choice of marker. The expected text guards the stored format: if it changes, existing track
 * files read differently.
 */
#include "track/surface_map.h"

#include <gtest/gtest.h>

namespace corvane::track {
namespace {

TEST(SurfaceMap, MarksTheCellUnderEachWheel) {
  SurfaceMap map;
  // The front left wheel is at (1.3, -0.8), which is cell (0, -1), and its code 2.9 counts as
  // kerb.
  mark_wheel_surfaces(map, {0, 0}, {1, 0}, {0, -1}, {2.9, 1, 6, 4});
  const SurfaceMap expected{{{0, -1}, kerb_bit},
                            {{0, 0}, tarmac_bit},
                            {{-1, -1}, dirt_or_snow_bit},
                            {{-1, 0}, grass_bit}};
  EXPECT_EQ(map, expected);

  // Far from the first position, so any mark made here would add a cell and show up.
  mark_wheel_surfaces(map, {90, 0}, {1, 0}, {0, -1}, {0, 7, -1, no_value});
  // 49,150.5 / 1.5 is 32,767, the first cell number that is refused.
  surface_map_mark(map, {49'150.5, 0}, sand_bit);
  surface_map_mark(map, {0, no_value}, sand_bit);
  EXPECT_EQ(map, expected);
}

TEST(SurfaceMap, HasAStableTextForm) {
  // 258 is 0x0102, so swapped bytes would show, and -1 covers the sign.
  const SurfaceMap map{{{1, 258}, tarmac_bit | sand_bit}, {{-1, 0}, kerb_bit}};
  EXPECT_EQ(surface_map_to_base64(map), "//8AAAIBAAIBCQ==");
  EXPECT_EQ(surface_map_from_base64("//8AAAIBAAIBCQ=="), map);
  for (const char* useless : {"", "not base64", "AAAAAA==", "AAAAAOA="}) {
    EXPECT_TRUE(surface_map_from_base64(useless).empty()) << useless;
  }
}

TEST(SurfaceMap, AFullMapOnlyUpdatesItsCells) {
  SurfaceMap map;
  for (size_t i = 0; i < max_surface_cells; ++i) {
    map[{static_cast<int16_t>(i / 1000), static_cast<int16_t>(i % 1000)}] = tarmac_bit;
  }
  surface_map_merge(map, {{{0, 0}, kerb_bit}, {{-5, 0}, kerb_bit}});
  EXPECT_EQ(map.size(), max_surface_cells);
  EXPECT_EQ(map.at({0, 0}), tarmac_bit | kerb_bit);
}

TEST(SurfaceMap, MarkersShowTheMostTellingSurface) {
  // Given out of order, to show that the markers come sorted by x.
  const auto markers = surface_markers({{{2, 0}, kerb_bit | sand_bit},
                                        {{1, 0}, tarmac_bit},
                                        {{-1, 0}, tarmac_bit | grass_bit | dirt_or_snow_bit}});
  ASSERT_EQ(markers.size(), 2U);
  EXPECT_EQ(markers[0].position, (Point{-0.75, 0.75}));
  EXPECT_EQ(markers[0].kind, grass_bit);
  EXPECT_EQ(markers[1].kind, kerb_bit);
}

}  // namespace
}  // namespace corvane::track
