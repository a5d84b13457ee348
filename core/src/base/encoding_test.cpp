/*
 * Checks known encodings in both directions, then texts that come close to a valid one but must be
 * refused.
 */
#include "base/encoding.h"

#include <gtest/gtest.h>

#include "base/testing/results.h"

namespace corvane {
namespace {

using testing::error_of;
using testing::must;

TEST(Encoding, MatchesTheVectorsOfRfc4648) {
  const std::array<std::string_view, 3> vectors[] = {
      {"", "", ""},
      {"f", "Zg==", "my"},
      {"fo", "Zm8=", "mzxq"},
      {"foobar", "Zm9vYmFy", "mzxw6ytboi"},
  };
  for (const auto& [plain, base64, base32] : vectors) {
    EXPECT_EQ(to_base64(as_bytes(plain)), base64);
    EXPECT_EQ(to_base32(as_bytes(plain)), base32);
    EXPECT_EQ(as_text(must(from_base64(base64))), plain);
    EXPECT_EQ(as_text(must(from_base32(base32))), plain);
  }
}

TEST(Encoding, RefusesEveryOtherSpelling) {
  // The symbols decode to two bytes; only the missing '=' is wrong.
  EXPECT_EQ(error_of(from_base64("AAE")), "Invalid padding");
  EXPECT_EQ(error_of(from_base64("AAAA====")), "Invalid padding");
  EXPECT_EQ(error_of(from_base64("AA A")), "Invalid symbol 32, offset 2.");
  EXPECT_EQ(error_of(from_base64("AAAAA")), "Invalid input length: 5");
  // h is 33, or 100001, and its low four bits lie beyond the single byte, so they must be zero.
  EXPECT_EQ(error_of(from_base64("Zh==")), "Invalid last symbol 104, offset 1.");
  // Three symbols hold 15 bits: one byte, and 7 left over, more than a whole symbol.
  EXPECT_FALSE(from_base32("mza"));
  EXPECT_FALSE(from_hex("abc"));
}

}  // namespace
}  // namespace corvane
