/*
 * Feeds JSON text through the parser into the level reader and checks the accepted shapes, then
 * the refusals.
 */
#include "engineer/level.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/testing/results.h"

namespace corvane::engineer {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::HasSubstr;

Result<EngineerLevel> read(std::string_view text) {
  return deserialize_level(must(json::parse(text)));
}

TEST(Level, ReadsNamesIndicesAndSingleKeyObjects) {
  EXPECT_EQ(must(read(R"("essential")")), EngineerLevel::essential);
  EXPECT_EQ(must(read(R"("normal")")), EngineerLevel::normal);
  EXPECT_EQ(must(read("0")), EngineerLevel::essential);
  EXPECT_EQ(must(read("1")), EngineerLevel::normal);
  EXPECT_EQ(must(read(R"({"normal":null})")), EngineerLevel::normal);
  // Names match by exact case, and a lone unknown key fails like an unknown name.
  for (const std::string_view refused : {R"("Normal")", R"({"loud":null})"}) {
    EXPECT_THAT(error_of(read(refused)), HasSubstr("expected `essential` or `normal`"));
  }
  // 2 is just past the last index, and two keys leave no single name to read.
  for (const std::string_view refused : {"2", "-1", "1.0", "null", "[]", R"({"a":1,"b":2})"}) {
    EXPECT_FALSE(read(refused)) << refused;
  }
}

}  // namespace
}  // namespace corvane::engineer
