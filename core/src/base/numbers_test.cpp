/*
 * Pins the edge cases of the number helpers: clamping casts, sorting with NaN, strict parsing and
 * output without exponents.
 */
#include "base/numbers.h"

#include <vector>

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(Numbers, CastsStopAtTheEndsOfTheRange) {
  EXPECT_EQ(saturate<int32_t>(no_value), 0);
  EXPECT_EQ(saturate<int32_t>(-2.9), -2);
  // INT32_MAX has no exact float and rounds up to 2147483648, so the clamp has to act on equality
  // too.
  EXPECT_EQ(saturate<int32_t>(2147483648.0f), INT32_MAX);
  EXPECT_EQ(saturate<int64_t>(9223372036854775808.0), INT64_MAX);
  EXPECT_EQ(saturate<uint8_t>(-infinity), 0);
  EXPECT_EQ(saturate<uint32_t>(int64_t{4294967297}), UINT32_MAX);
  EXPECT_EQ(saturate<uint32_t>(-1), 0U);
}

TEST(Numbers, SortingHasAPlaceForNan) {
  std::vector values = {2.0, no_value, -infinity, 1.0};
  sort_total(values);
  // The NaN sorts last and is left out here, because it would compare unequal even to itself.
  EXPECT_EQ(std::vector(values.begin(), values.end() - 1), std::vector({-infinity, 1.0, 2.0}));
}

TEST(Numbers, ReadsOnlyWholeTextsAndWritesWithoutExponent) {
  EXPECT_EQ(parse_number<double>("+1.5"), 1.5);
  for (const char* text : {"", "1,5", " 1", "+-1", "256"}) {
    EXPECT_FALSE(parse_number<uint8_t>(text)) << text;
  }
  EXPECT_EQ(format_decimal(1e21), "1000000000000000000000");
  EXPECT_EQ(format_decimal(0.0001f), "0.0001");
}

}  // namespace
}  // namespace corvane
