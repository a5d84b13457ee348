/*
 * Checks the recorded form of a sample from both ends: the exact start of the text, what a round
 * trip brings back, and the errors for text that does not fit.
 */
#include "recorder/sample_codec.h"

#include <cmath>

#include <gmock/gmock.h>

#include "base/testing/results.h"

namespace corvane::recorder {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Pair;
using ::testing::StartsWith;

TEST(SampleCodec, KeepsWhatASessionDependsOn) {
  games::Sample sample;
  sample.game_time_ms = 1234.5;
  // As a double this sum is 0.30000000000000004, so a writer that rounded to fewer digits would
  // fail both the text check and the equality below.
  sample.values[slot::vehicle_speed] = 0.1 + 0.2;
  // An infinite channel must leave no pair in the text, which therefore closes the list right
  // after the speed, and its slot must come back as NaN.
  sample.values[slot::fuel_level] = infinity;
  // The values sit at the edges of their types: -1 needs a signed field, and UINT64_MAX has no
  // exact double, so it has to be written and read as an integer.
  sample.input = {.on_track = true,
                  .lap_count = -1,
                  .speed = 51.3f,
                  .gear = -1,
                  .position = {{1.5f, -2, 3}},
                  .session_key = "race:7",
                  .timing_sample = UINT64_MAX,
                  .official_last_lap = {{3, 88'400.25}},
                  .track_hint = {{"13", "Suzuka"}}};
  sample.meta = {{"session.type", "race"},
                 {"from.the.future", "?"},
                 {"vehicle.class", "GT3"},
                 {"acc.broadcasting", "on"},
                 {"vehicle.carName", "Ünï"}};
  sample.standings = {{{.position = 1, .name = "A", .player = true, .x = 0.1f}}};

  const std::string text = encode_sample(sample);
  EXPECT_THAT(text, StartsWith(R"({"game_time_ms":1234.5,"values":[["vehicle.speed",)"
                               R"(0.30000000000000004]],"input":{"on_track":true,)"));

  const games::Sample read = must(decode_sample(text));
  EXPECT_EQ(read.game_time_ms, 1234.5);
  EXPECT_EQ(read.values[slot::vehicle_speed], 0.1 + 0.2);
  EXPECT_TRUE(std::isnan(read.values[slot::fuel_level]));
  // Equality can only hold here because no number in this input is NaN, which would differ even
  // from itself.
  EXPECT_EQ(read.input, sample.input);
  EXPECT_EQ(read.standings, sample.standings);
  EXPECT_THAT(read.meta,
              ElementsAre(Pair("session.type", "race"), Pair("vehicle.class", "GT3"),
                          Pair("acc.broadcasting", "on"), Pair("vehicle.carName", "Ünï")));

  // Older recordings hold the gear as an unsigned byte.
  EXPECT_EQ(must(decode_sample(R"({"values":[],"input":{"gear":200},"meta":[]})")).input.gear, 200);
}

// Inside the input a number that is not finite keeps its place instead of being dropped, and comes
// back as NaN whatever it was: {1, INFINITY, 3} returns with NaN in the middle. The checks use
// isnan because NaN equals nothing.
TEST(SampleCodec, ReadsBackNumbersThatWereNotFinite) {
  games::Sample sample;
  sample.input.rpm = NAN;
  sample.input.position = {{1, INFINITY, 3}};
  sample.input.tyre_temp = {NAN, 80, 80, 80};
  // The pair itself has to stay present although its time is absent.
  sample.input.official_last_lap = {{2, no_value}};

  const games::SessionInput read = must(decode_sample(encode_sample(sample))).input;
  EXPECT_TRUE(std::isnan(read.rpm));
  EXPECT_TRUE(std::isnan(read.position.value()[1]));
  EXPECT_TRUE(std::isnan(read.tyre_temp[0]));
  EXPECT_TRUE(std::isnan(read.official_last_lap.value().second));
}

TEST(SampleCodec, RefusesADamagedSample) {
  // Each text spoils one thing: 256 is one more than an unsigned byte holds, and `tyre_temp` has
  // three of its four numbers. All of them omit `game_time_ms` and `standings`, which is no error
  // in itself.
  const std::pair<const char*, const char*> cases[] = {
      {R"({"values":[],"input":{}})", "missing field `meta`"},
      {R"({"values":[["vehicle.speed",null]],"input":{},"meta":[]})", "expected f64"},
      {R"({"values":[],"input":{"throttle":256},"meta":[]})", "expected u8"},
      {R"({"values":[],"input":{"tyre_temp":[1,2,3]},"meta":[]})", "invalid length 3"},
      {R"({"values":[],"input":{},"meta":[]} x)", "trailing characters"},
  };
  for (const auto& [text, reason] : cases) {
    const std::string error = error_of(decode_sample(text));
    EXPECT_THAT(error, StartsWith("invalid recording sample: ")) << text;
    EXPECT_THAT(error, HasSubstr(reason)) << text;
    // The position of the damage must survive the prefix that decode_sample puts in front of the
    // parser's message.
    EXPECT_THAT(error, ::testing::MatchesRegex(".+ at line 1 column [0-9]+")) << text;
  }
}

}  // namespace
}  // namespace corvane::recorder
