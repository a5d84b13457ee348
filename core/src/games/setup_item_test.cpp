/*
 * Pins down the JSON form of setup lists: one array may mix objects, whose unknown fields are
 * skipped, with key and value pairs.
 */
#include "games/setup_item.h"

#include <gtest/gtest.h>

#include "base/json.h"
#include "base/numbers.h"

namespace corvane::games {
namespace {

using SetupList = std::vector<SetupItem>;

TEST(SetupItem, ReadsObjectsAndPairsAndRefusesWhatIsNotAValue) {
  EXPECT_EQ(
      json::read<SetupList>(R"([{"key":"frontWing","value":32,"unit":"x"},["rearWing",28.5]])"),
      (SetupList{{"frontWing", 32}, {"rearWing", 28.5}}));
  const std::pair<std::string_view, std::string_view> refused[] = {
      {R"({"key":"frontWing","value":32})", ""},
      {R"([{"value":32}])", "missing field `key`"},
      {R"([{"key":"frontWing"}])", "missing field `value`"},
      {R"([{"key":"a","key":"b","value":1}])", "duplicate field `key`"},
      {R"([{"key":"a","value":1,"value":2}])", "duplicate field `value`"},
      {R"([{"key":"a","value":null}])", ""}};
  for (const auto& [text, error] : refused) {
    const auto read = json::read<SetupList>(text);
    // Leaves the test on a successful read, so that error() is asked only of a result that has
    // one.
    ASSERT_FALSE(read) << text;
    EXPECT_NE(read.error().find(error), std::string::npos) << read.error();
  }
  // Reading does not mirror this: the null written for no_value is refused above.
  EXPECT_EQ(json::write(SetupList{{"ballast", no_value}}), R"([{"key":"ballast","value":null}])");
}

}  // namespace
}  // namespace corvane::games
