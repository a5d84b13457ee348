/*
 * Checks normalisation, wake words, rule order and number reading with tables of phrases. Each row
 * is a case of its own, and the streamed text names the row that failed. Where words are needed,
 * the normalised or copied string is held in a local variable, because the views made by words_of
 * point into it.
 */
#include "max/phrase.h"

#include <gmock/gmock.h>

namespace corvane::max {
namespace {

using ::testing::Optional;

// Pass a string that lives as long as the result; the views from a temporary would dangle after
// the statement.
std::vector<std::string_view> words_of(const std::string& normalized) {
  return split_words(normalized);
}

TEST(Phrase, NormalizesCaseAccentsAndPunctuation) {
  // The non-breaking space in the last row is not alphanumeric, so it becomes an ordinary space
  // and is trimmed away.
  const struct {
    std::string_view said;
    std::string_view read;
  } cases[] = {
      {"Max, qual é a última volta?", "max qual e a ultima volta"},
      {"MAX! Última VOLTA?", "max ultima volta"},
      {"twenty-five", "twenty five"},
      {"Ñandú\tÇÃO\n", "nandu cao"},
      // Not folded: å and ø stay letters, ÷ is no letter.
      {"å÷ø", "å ø"},
      {"  \u00a0max's  ", "max s"},
  };
  for (const auto& [said, read] : cases) {
    EXPECT_EQ(normalize_text(said), read) << said;
  }
}

TEST(Phrase, WakeWordsAreExactUpToFourBytesAndOneEditAwayAbove) {
  // "maxs" is refused though it is one letter from "max", because four bytes must match exactly.
  // At five bytes "maxes" may differ by one, but "maxxx" is not compared with the short names.
  const struct {
    std::string_view word;
    bool wakes;
  } cases[] = {
      {"max", true},   {"mac", true},     {"mex", true},    {"mix", false},     {"ma", false},
      {"maxi", true},  {"maxx", true},    {"maxs", false},  {"maxes", true},    {"maques", true},
      {"maque", true}, {"marques", true}, {"maxxx", false}, {"maximum", false},
  };
  for (const auto& [word, wakes] : cases) {
    EXPECT_EQ(is_wake_word(word), wakes) << word;
  }
}

// The first rule that fires decides, so each case names a rule that an earlier one must not take.
TEST(Phrase, IntentsAreTriedInTheirOrder) {
  const struct {
    std::string_view question;
    std::optional<MaxIntent> intent;
  } cases[] = {
      {"quiet more updates", MaxIntent::Quiet},
      {"fala menos", MaxIntent::Less},
      {"how many laps on the tyres", MaxIntent::TyreAge},
      {"brake pressure", MaxIntent::Pressures},
      {"oil damage", MaxIntent::Damage},
      {"quebrou a asa", MaxIntent::Damage},
      {"tempo da pista", MaxIntent::LastLap},
      {"weather", MaxIntent::Weather},
      {"fuel for how many laps", MaxIntent::FuelLaps},
      {"gas", MaxIntent::Fuel},
      {"who is behind", MaxIntent::WhoAround},
      {"where am i losing", MaxIntent::WhereLosing},
      {"where am i", MaxIntent::Position},
      {"fastest in the race", MaxIntent::FastestLap},
      {"into gold", MaxIntent::Remaining},
      {"temporada", MaxIntent::LastLap},
      {"best", MaxIntent::BestLap},
      {"p", MaxIntent::Position},
      {"gap", std::nullopt},
      {"call me to the box", std::nullopt},
  };
  for (const auto& [question, intent] : cases) {
    const std::string text = normalize_text(question);
    const auto chosen = choose_intent(words_of(text));
    // The question is reduced to its intent, so that "no rule fits" can be compared as an empty
    // optional.
    EXPECT_EQ(chosen ? std::optional(chosen->intent) : std::nullopt, intent) << question;
  }
}

TEST(Phrase, ReadsTheFirstNumberInDigitsOrWords) {
  // These words skip normalize_text, which would turn the signs into spaces; that is how "+12" and
  // "-3" reach the number reader intact. A lone plus is no number, so "+ 7" is read from its
  // second word.
  const struct {
    std::string_view words;
    std::optional<uint32_t> number;
  } cases[] = {
      {"lap +12", 12},
      {"+ 7", 7},
      {"-3 laps", std::nullopt},
      {"lap 3 twenty", 3},
      {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"vinte e cinco", 25},
      {"twenty five", 25},
      {"twenty twelve", 20},
      {"vinte e", 20},
      {"cinco vinte", 5},
      {"quatorze", 14},
  };
  for (const auto& [words, number] : cases) {
    const std::string text(words);
    EXPECT_EQ(find_number(words_of(text)), number) << words;
  }
  // Follows the whole path: the normalised words fire the reminder rule, and "vinte e cinco"
  // supplies lap 25.
  const std::string reminder = normalize_text("me avisa box na volta vinte e cinco");
  EXPECT_THAT(choose_intent(words_of(reminder)),
              Optional(::testing::Field(&Question::number, 25u)));
}

}  // namespace
}  // namespace corvane::max
