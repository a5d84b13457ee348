/*
 * Feeds `SectorTimer` with made-up progress and lap times to check which boundaries survive, which
 * sectors go without a time and which times become the best.
 */
#include "session/sectors.h"

#include <gmock/gmock.h>

#include "base/numbers.h"

namespace corvane::session {
namespace {

using ::testing::ElementsAre;
constexpr std::nullopt_t none = std::nullopt;

SectorTimer timer_with(std::vector<double> boundaries) {
  SectorTimer timer;
  timer.set_boundaries(std::move(boundaries));
  return timer;
}

TEST(SectorTimer, KeepsOnlyBoundariesInsideTheLap) {
  EXPECT_THAT(timer_with({0.66, 0.33, 1.0, 0, 0.5, no_value, 0.5}).boundaries,
              ElementsAre(0.33, 0.5, 0.5, 0.66));
  EXPECT_THAT(timer_with({}).finish_lap(true, 90), ElementsAre(90));
}

TEST(SectorTimer, GivesNoTimeToASectorThatWasSkippedOrNeverEntered) {
  SectorTimer timer = timer_with({0.33, 0.66});
  // Jumps over both boundaries at once, so the second sector gets nothing and the last one 90 - 70
  // = 20.
  timer.pass(0.9, true, 70);
  EXPECT_THAT(timer.finish_lap(true, 90), ElementsAre(70, none, 20));

  timer.pass(0.4, true, 30);
  EXPECT_THAT(timer.finish_lap(true, 90), ElementsAre(30, none, none));
}

TEST(SectorTimer, OnlyCountedSectorsSetBestTimes) {
  SectorTimer timer = timer_with({0.5});
  for (const auto& [counts, split, finish] :
       {std::tuple(true, 40, 90), std::tuple(true, 45, 85), std::tuple(false, 10, 20)}) {
    timer.pass(0.5, counts, split);
    timer.finish_lap(counts, finish);
  }
  // The two bests come from different laps: 40 from the first, and 85 - 45 = 40 from the second.
  // The third lap is faster in both sectors but shows only in the last times.
  EXPECT_THAT(timer.best_times, ElementsAre(40, 40));
  EXPECT_THAT(timer.last_times, ElementsAre(10, 10));
}

}  // namespace
}  // namespace corvane::session
