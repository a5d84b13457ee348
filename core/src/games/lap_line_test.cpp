/*
 * Feeds hand-made laps to the two helpers that tidy the start line and the chequered flag. Both
 * keep state between calls, so the order of the steps matters and each case starts with a fresh
 * object.
 */
#include "games/lap_line.h"

#include <vector>

#include <gtest/gtest.h>

namespace corvane::games {
namespace {

TEST(LapFractionGuard, WrapsWithTheCounter) {
  struct Step {
    int lap;
    double lap_time_ms;
    double fraction;
    std::optional<double> aligned;
  };
  // With the fraction first, 0.001 is held at 1 until lap 2 arrives; with the counter first, 0.999
  // reads as 0 until the fraction wraps.
  const std::pair<const char*, std::vector<Step>> cases[] = {
      {"fraction first", {{1, 9e4, 0.999, 0.999}, {1, 9e4, 0.001, 1}, {2, 5, 0.002, 0.002}}},
      {"counter first", {{1, 9e4, 0.998, 0.998}, {2, 9e4, 0.999, 0}, {2, 20, 0.001, 0.001}}},
      {"grid behind the line", {{1, 0, 0.98, 0}, {1, 4000, 0.99, 0}, {1, 5000, 0.01, 0.01}}},
      {"joined late in a lap", {{3, 8e4, 0.9, 0.9}}},
      {"flashback across the line", {{2, 3000, 0.03, 0.03}, {1, 88e3, 0.97, 0.97}}},
      {"out of range", {{1, 0, -0.1, std::nullopt}, {1, 5e4, 0.4, 0.4}, {1, 9e4, 1.01, 1}}}};
  for (const auto& [name, steps] : cases) {
    LapFractionGuard guard;
    for (const Step& step : steps) {
      EXPECT_EQ(guard.align(step.lap, step.lap_time_ms, step.fraction), step.aligned) << name;
    }
  }
}

TEST(LapFractionGuard, LetsGoOfAWrapThatEndedNoLap) {
  LapFractionGuard guard;
  std::optional<double> aligned = guard.align(1, 2e5, 0.99);
  // The first 10 samples are held at 1.0; the 11th exceeds the limit and lets 0.01 through.
  for (int i = 0; i < 20; ++i) {
    aligned = guard.align(1, 2e5, 0.01);
  }
  EXPECT_EQ(aligned, 0.01);
}

TEST(FinalLapCounter, CountsOnlyALapThatTheFlagCompleted) {
  const auto at_the_flag = [](int lap, double last_lap_ms) {
    FinalLapCounter counter;
    counter.count(5, 100, 91'000, false);
    // At 89 s into the lap this no longer renews the remembered 91,000, against which the flag's
    // time is compared.
    counter.count(5, 89'000, 91'000, false);
    return counter.count(lap, 90'000, last_lap_ms, true);
  };
  EXPECT_EQ(at_the_flag(5, 90'000), 6);
  EXPECT_EQ(at_the_flag(6, 90'000), 6);  // The game counted it itself.
  EXPECT_EQ(at_the_flag(5, 91'000), 5);  // Time ran out half-way round.
}

}  // namespace
}  // namespace corvane::games
