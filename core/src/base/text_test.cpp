/*
 * Checks that cutting, counting and case mapping follow code points, that damaged bytes are
 * repaired, and how the splitters treat empty pieces.
 */
#include "base/text.h"

#include <gmock/gmock.h>

namespace corvane {
namespace {

using ::testing::ElementsAre;

TEST(Text, WorksOnCharactersNotBytes) {
  EXPECT_EQ(trim("\u00A0\t Monza \u3000\n"), "Monza");
  EXPECT_EQ(trim(" \u2003"), "");
  EXPECT_EQ(first_chars("São🏁Paulo", 4), "São🏁");
  EXPECT_EQ(char_count("São🏁\xFF"), 5U);
  EXPECT_EQ(last_bytes("a🏁b", 4), "b");
  EXPECT_EQ(to_lower("ÚLTIMA VOLTA"), "última volta");
  // U+0085 takes two bytes in UTF-8, so both have to go together.
  EXPECT_EQ(without_controls("a\n\u0085b\x7F"), "ab");
}

TEST(Text, RepairsWhatIsNotUtf8) {
  for (const std::string_view damaged : {"\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
    EXPECT_FALSE(is_valid_utf8(damaged));
    // Compares only the start, because each bad byte may add a U+FFFD of its own.
    EXPECT_TRUE(repair_utf8(damaged).starts_with("\uFFFD"));
    EXPECT_TRUE(is_valid_utf8(repair_utf8(damaged)));
  }
}

TEST(Text, Splits) {
  EXPECT_THAT(split("a,,b,", ','), ElementsAre("a", "", "b", ""));
  // U+00A0 and the space after it form one run, so no empty word appears between them.
  EXPECT_THAT(split_words(" box\u00A0 box "), ElementsAre("box", "box"));
  EXPECT_THAT(split_lines("a\r\n\nb\n"), ElementsAre("a", "", "b"));
}

}  // namespace
}  // namespace corvane
