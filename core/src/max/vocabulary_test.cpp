/*
 * Holds the clip list against the answers: the list has no duplicates, and answers made from
 * random telemetry stay inside it.
 */
#include "max/vocabulary.h"

#include <random>
#include <set>

#include <gmock/gmock.h>

#include "max/answer.h"
#include "normalized/frame.h"

namespace corvane::max {
namespace {

TEST(Vocabulary, HasEachClipOnce) {
  const std::vector<std::string> names = clip_vocabulary();
  // 81 single clips and 1332 numbered ones; update the count when a table changes.
  EXPECT_EQ(names.size(), 1413u);
  EXPECT_EQ(std::set(names.begin(), names.end()).size(), names.size());
}

// Whatever the telemetry says, every answer is made of clips that exist.
TEST(Vocabulary, HoldsEveryClipThatAnAnswerCanHold) {
  const std::vector<std::string> names = clip_vocabulary();
  const std::set<std::string> known(names.begin(), names.end());
  // The fixed seed gives the same raw numbers on each run, so a failure can be repeated.
  std::mt19937 random(17);
  std::uniform_real_distribution<double> value(-500, 3000);
  std::bernoulli_distribution absent(0.2);
  std::set<std::string> heard;
  for (int round = 0; round < 3000; ++round) {
    normalized::NormalizedFrame frame;
    for (double& slot : frame) {
      // About one value in five is absent. Every third round keeps the wide range of -500 to 3000;
      // the others shrink it to about -17 to 100, where many ordinary readings lie.
      slot = absent(random) ? no_value : value(random) / (round % 3 == 0 ? 1 : 30);
    }
    const std::vector<games::CarStanding> standings{
        {.position = 2, .name = "B", .best_lap_ms = value(random) * 40}};
    MaxFacts facts{.worst_sector = static_cast<uint32_t>(round % 5),
                   .worst_sector_loss_ms = value(random),
                   .pace_ms = value(random) * 40,
                   .pace_trend = static_cast<int8_t>(round % 3 - 1),
                   .field_fastest_ms = std::nullopt,
                   .tyre_laps = static_cast<uint32_t>(round % 80)};
    // Intents are walked by number up to TyreAge, so one added after it would not be tried.
    for (int intent = 0; intent <= static_cast<int>(MaxIntent::TyreAge); ++intent) {
      const MaxAnswer said =
          answer(static_cast<MaxIntent>(intent), round % 90, frame, standings, facts, true);
      ASSERT_FALSE(said.clips.empty());
      for (const std::string& clip : said.clips) {
        ASSERT_TRUE(known.contains(clip)) << clip << " for intent " << intent;
        heard.insert(clip);
      }
    }
  }
  // Guards the test itself: if nearly every answer were a "no data" clip, the check above would
  // prove little.
  EXPECT_GT(heard.size(), 400u);
}

}  // namespace
}  // namespace corvane::max
