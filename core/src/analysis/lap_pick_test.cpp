/*
 * Checks which picks can name a lap, including ids at and one byte past their length limits, and
 * that the JSON reader refuses incomplete or unknown input.
 */
#include "analysis/lap_pick.h"

#include <gtest/gtest.h>

#include "base/json.h"

namespace corvane::analysis {
namespace {

TEST(LapPick, NamesALapByIdOrByNumberAndTime) {
  const struct {
    LapPick pick;
    bool valid;
  } cases[] = {
      {{"s", "id", 0, {}}, true},
      {{"s", {}, 1, 90'000}, true},
      {{std::string(1024, 's'), std::string(512, 'i'), 0, {}}, true},
      {{std::string(1025, 's'), "id", 0, {}}, false},
      {{"s", std::string(513, 'i'), 0, {}}, false},
      {{"  ", "id", 0, {}}, false},
      {{"s", " ", 1, 90'000}, false},
      {{"s", "id", 1, 0}, false},
      {{"s", {}, 0, 90'000}, false},
      {{"s", {}, 5, {}}, false},
  };
  // The pick is printed as JSON on failure, since the cases have no names.
  for (const auto& test : cases) {
    EXPECT_EQ(is_valid(test.pick), test.valid) << json::write(test.pick);
  }
}

TEST(LapPick, IsReadStrictly) {
  // The second pick is given by position: session id, no lap id, lap 1, time 2.
  EXPECT_TRUE(json::read<ComparisonQuery>(R"({"a":{"sessionId":"s"},"b":["s",null,1,2]})"));
  // In turn: a missing pick, a missing session id, an unknown member in a pick and one beside the
  // picks.
  for (const char* text : {
           R"({"a":{"sessionId":"s"}})",
           R"({"a":{"sessionId":"s"},"b":{"lap":1}})",
           R"({"a":{"sessionId":"s"},"b":{"sessionId":"s","number":1}})",
           R"({"a":{"sessionId":"s"},"b":{"sessionId":"s"},"c":1})",
       }) {
    EXPECT_FALSE(json::read<ComparisonQuery>(text)) << text;
  }
}

}  // namespace
}  // namespace corvane::analysis
