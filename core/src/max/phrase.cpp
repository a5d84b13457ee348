/*
 * Turns recognised speech into an intent by matching normalised words against keyword lists. Text
 * passes through normalize_text and split_words first, since the matching expects lower case,
 * folded accents and single spaces. choose_intent then tries the orders, the box reminder and the
 * questions of plain_intent, and the first rule that fires wins. Changing the order of the rules
 * therefore changes the answers. The word views point into the normalised string, which must
 * outlive them.
 */
#include "max/phrase.h"

#include <algorithm>

#include "base/numbers.h"
#include "base/text.h"
#include "max/keywords.h"

namespace corvane::max {
namespace {

// Counted in bytes, and used both for keyword prefixes and for the wake names that tolerate an
// edit.
constexpr size_t long_keyword_bytes = 5;

// Knows lower-case letters alone, so the text must be lowered first. Characters outside these
// lists come back unchanged, which normalize_char takes to mean "not folded".
char32_t fold_accent(char32_t c) {
  constexpr std::u32string_view folded_a = U"àáâãä";
  constexpr std::u32string_view folded_e = U"èéêë";
  constexpr std::u32string_view folded_i = U"ìíîï";
  constexpr std::u32string_view folded_o = U"òóôõö";
  constexpr std::u32string_view folded_u = U"ùúûü";
  if (folded_a.find(c) != std::u32string_view::npos) {
    return U'a';
  }
  if (folded_e.find(c) != std::u32string_view::npos) {
    return U'e';
  }
  if (folded_i.find(c) != std::u32string_view::npos) {
    return U'i';
  }
  if (folded_o.find(c) != std::u32string_view::npos) {
    return U'o';
  }
  if (folded_u.find(c) != std::u32string_view::npos) {
    return U'u';
  }
  if (c == U'ç') {
    return U'c';
  }
  if (c == U'ñ') {
    return U'n';
  }
  return c;
}

// Expects lower case: an ASCII capital would become a space like punctuation. A space rather than
// nothing keeps the neighbours apart, so "twenty-five" gives two words.
char32_t normalize_char(char32_t c) {
  if (c > 0x7F) {
    const char32_t folded = fold_accent(c);
    if (folded != c) {
      return folded;
    }
    return is_alphanumeric(c) ? c : U' ';
  }
  const bool kept = (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9');
  return kept ? c : U' ';
}

bool mentions(Words words, std::string_view joined, std::string_view keyword) {
  if (keyword.find(' ') != std::string_view::npos) {
    // This search ignores word boundaries: "to go" is found inside "into gold".
    return joined.find(keyword) != std::string_view::npos;
  }
  if (keyword.size() >= long_keyword_bytes) {
    return std::ranges::any_of(words,
                               [&](std::string_view word) { return word.starts_with(keyword); });
  }
  return std::ranges::find(words, keyword) != words.end();
}

// At most one byte apart: one changed, or one more in the longer.
bool within_one_edit(std::string_view a, std::string_view b) {
  if (a.size() < b.size()) {
    std::swap(a, b);
  }
  if (a.size() - b.size() > 1) {
    return false;
  }
  size_t start = 0;
  while (start < b.size() && a[start] == b[start]) {
    ++start;
  }
  if (a.size() == b.size()) {
    // Equal words are caught first, because substr would throw when asked to start beyond the end.
    // Otherwise the rest after the one differing byte must agree.
    return start == a.size() || a.substr(start + 1) == b.substr(start + 1);
  }
  // Skips the extra byte of the longer word: for "marques" and "maques" the common start is "ma",
  // and both rests are "ques".
  return a.substr(start + 1) == b.substr(start);
}

std::optional<uint32_t> tens_word_value(std::string_view word) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> tens{{
      {"vinte", "twenty"},
      {"trinta", "thirty"},
      {"quarenta", "forty"},
      {"cinquenta", "fifty"},
      {"sessenta", "sixty"},
      {"setenta", "seventy"},
      {"oitenta", "eighty"},
      {"noventa", "ninety"},
  }};
  for (size_t i = 0; i < tens.size(); ++i) {
    if (word == tens[i].first || word == tens[i].second) {
      // The value comes from the position, so the table must stay in order without gaps: "trinta"
      // at index 1 gives (1 + 2) * 10 = 30.
      return static_cast<uint32_t>((i + 2) * 10);
    }
  }
  return std::nullopt;
}

// One leading plus is accepted, a minus is not. A number beyond uint32_t, such as 4294967296,
// yields nothing, and find_number moves on to the next word.
std::optional<uint32_t> digits_value(std::string_view word) {
  if (word.starts_with('-')) {
    return std::nullopt;
  }
  const std::string_view digits = word.starts_with('+') ? word.substr(1) : word;
  if (!is_ascii_digits(digits)) {
    return std::nullopt;
  }
  return parse_number<uint32_t>(digits);
}

// Each list joins the words at most once.
class Mentions {
 public:
  explicit Mentions(Words words) : words_(words), joined_(join(words, " ")) {}

  template <size_t N>
  bool operator()(const std::array<std::string_view, N>& keywords) const {
    return std::ranges::any_of(
        keywords, [&](std::string_view keyword) { return mentions(words_, joined_, keyword); });
  }

 private:
  // A view, not a copy: the words must outlive this object.
  Words words_;
  std::string joined_;
};

// Called once a fuel word has been heard. The narrower questions come first, and plain Fuel is
// what remains when none of them fits.
std::optional<MaxIntent> fuel_intent(const Mentions& said) {
  namespace k = keywords;
  if (said(k::finish)) {
    return MaxIntent::FuelToFinish;
  }
  if (said(k::usage)) {
    return MaxIntent::FuelUsage;
  }
  if (said(k::add)) {
    return MaxIntent::FuelToAdd;
  }
  return said(k::fuel_laps) ? MaxIntent::FuelLaps : MaxIntent::Fuel;
}

// Every rule but the box reminder, in the order they are tried.
std::optional<MaxIntent> plain_intent(const Mentions& said) {
  namespace k = keywords;
  const bool tyres = said(k::tyre);
  const bool fuel = said(k::fuel);
  const bool laps = said(k::lap);
  if (tyres && said(k::tyre_age)) {
    return MaxIntent::TyreAge;
  }
  if (tyres && said(k::wear)) {
    return MaxIntent::TyreWear;
  }
  // Needs no tyre word and stands before the brakes, so "brake pressure" asks for pressures.
  if (said(k::pressure)) {
    return MaxIntent::Pressures;
  }
  if (tyres) {
    return MaxIntent::Tyres;
  }
  if (said(k::brake)) {
    return MaxIntent::Brakes;
  }
  // The veto lets "oil damage" pass on to the damage rule below.
  if (said(k::engine) && !said(k::damage_veto)) {
    return MaxIntent::Engine;
  }
  if (said(k::damage)) {
    return MaxIntent::Damage;
  }
  // "tempo" is both time and weather.
  if (said(k::weather) && !laps) {
    return MaxIntent::Weather;
  }
  if (said(k::pit_timing)) {
    return MaxIntent::PitAdvice;
  }
  // Stands before the lap rules, so "fuel for how many laps" remains a fuel question.
  if (fuel) {
    return fuel_intent(said);
  }
  // The conditions are all evaluated while the array is built; the loop then takes the first true
  // one. Order matters here too: "who is behind" must reach WhoAround before GapBehind, and "where
  // am i losing" must reach WhereLosing before Position.
  const std::array<std::pair<bool, MaxIntent>, 14> rules{{
      {said(k::leader), MaxIntent::Leader},
      {said(k::who), MaxIntent::WhoAround},
      {said(k::ahead), MaxIntent::GapAhead},
      {said(k::behind), MaxIntent::GapBehind},
      {said(k::report), MaxIntent::Report},
      {said(k::where) && said(k::losing), MaxIntent::WhereLosing},
      {said(k::delta), MaxIntent::Delta},
      {said(k::pace), MaxIntent::Pace},
      {said(k::fastest) && said(k::race), MaxIntent::FastestLap},
      {said(k::fastest_lap), MaxIntent::FastestLap},
      {said(k::best) && laps, MaxIntent::BestLap},
      {said(k::last) && laps, MaxIntent::LastLap},
      {said(k::remaining), MaxIntent::Remaining},
      {said(k::position), MaxIntent::Position},
  }};
  for (const auto& [fires, intent] : rules) {
    if (fires) {
      return intent;
    }
  }
  if (said(k::plain_best)) {
    return MaxIntent::BestLap;
  }
  // A lap word that no earlier rule claimed means the last lap.
  return laps ? std::optional(MaxIntent::LastLap) : std::nullopt;
}

}  // namespace

std::string normalize_text(std::string_view text) {
  std::string mapped;
  mapped.reserve(text.size());
  // Lowering comes before the mapping, because normalize_char blanks capitals.
  for (const char32_t c : to_chars(to_lower(text))) {
    append_char(mapped, normalize_char(c));
  }
  // Splitting and joining again trims the ends and shrinks the runs of spaces that removed
  // punctuation leaves.
  return join(split_words(mapped), " ");
}

std::vector<std::string_view> split_words(std::string_view text) {
  // The qualified name is essential: unqualified, the function would call itself without end.
  return corvane::split_words(text);
}

bool mentions_any(Words words, Keywords keywords) {
  if (words.empty()) {
    return false;
  }
  const std::string joined = join(words, " ");
  return std::ranges::any_of(
      keywords, [&](std::string_view keyword) { return mentions(words, joined, keyword); });
}

std::optional<uint32_t> find_number(Words words) {
  // Digits take precedence wherever they stand: "twenty lap 3" gives 3. Spelled numbers are tried
  // in a second pass.
  for (const std::string_view word : words) {
    if (const auto value = digits_value(word)) {
      return value;
    }
  }
  for (size_t i = 0; i < words.size(); ++i) {
    if (const auto tens = tens_word_value(words[i])) {
      size_t unit = i + 1;
      // Steps over the Portuguese "and": "vinte e cinco" is 20 + 5.
      if (unit < words.size() && words[unit] == "e") {
        ++unit;
      }
      if (unit < words.size()) {
        // Just a single-digit word can complete the tens: "twenty five" gives 25, but "twenty
        // twelve" stays 20.
        if (const auto value = number_word_value(words[unit]); value && *value < 10) {
          return *tens + *value;
        }
      }
      return tens;
    }
    if (const auto value = number_word_value(words[i])) {
      return value;
    }
  }
  return std::nullopt;
}

// The names are written without accents, as normalize_text leaves them.
std::optional<uint32_t> number_word_value(std::string_view word) {
  static constexpr auto units = std::to_array<std::pair<std::string_view, uint32_t>>({
      {"zero", 0},       {"um", 1},         {"uma", 1},       {"one", 1},        {"dois", 2},
      {"two", 2},        {"tres", 3},       {"three", 3},     {"quatro", 4},     {"four", 4},
      {"cinco", 5},      {"five", 5},       {"seis", 6},      {"six", 6},        {"sete", 7},
      {"seven", 7},      {"oito", 8},       {"eight", 8},     {"nove", 9},       {"nine", 9},
      {"dez", 10},       {"ten", 10},       {"onze", 11},     {"eleven", 11},    {"doze", 12},
      {"twelve", 12},    {"treze", 13},     {"thirteen", 13}, {"quatorze", 14},  {"catorze", 14},
      {"fourteen", 14},  {"quinze", 15},    {"fifteen", 15},  {"dezesseis", 16}, {"sixteen", 16},
      {"dezessete", 17}, {"seventeen", 17}, {"dezoito", 18},  {"eighteen", 18},  {"dezenove", 19},
      {"nineteen", 19},
  });
  for (const auto& [name, value] : units) {
    if (name == word) {
      return value;
    }
  }
  return std::nullopt;
}

bool is_wake_word(std::string_view word) {
  constexpr size_t exact_bytes_up_to = 4;
  if (word.size() < 3) {
    return false;
  }
  if (word.size() <= exact_bytes_up_to) {
    return std::ranges::find(keywords::wake, word) != keywords::wake.end();
  }
  return std::ranges::any_of(keywords::wake, [&](std::string_view name) {
    // Short names are left out of the tolerant comparison. Otherwise "maxxx" would pass for being
    // one byte longer than "maxx".
    return name.size() >= long_keyword_bytes && within_one_edit(word, name);
  });
}

std::optional<Question> choose_intent(Words words) {
  namespace k = keywords;
  if (words.empty()) {
    return std::nullopt;
  }
  const Mentions said(words);
  // Orders to the assistant go before questions, and quiet goes first: "quiet more updates"
  // silences it.
  const std::array<std::pair<bool, MaxIntent>, 5> orders{{
      {said(k::quiet), MaxIntent::Quiet},
      {said(k::talk), MaxIntent::Talk},
      {said(k::less), MaxIntent::Less},
      {said(k::more), MaxIntent::More},
      {said(k::repeat), MaxIntent::Repeat},
  }};
  for (const auto& [fires, intent] : orders) {
    if (fires) {
      return Question{intent};
    }
  }
  if (said(k::remind) && said(k::box)) {
    const auto lap = find_number(words);
    // Without a lap number the answer is nothing; the words are not tried against plain_intent.
    return lap ? std::optional(Question{MaxIntent::RemindBox, *lap}) : std::nullopt;
  }
  const auto intent = plain_intent(said);
  return intent ? std::optional(Question{*intent}) : std::nullopt;
}

}  // namespace corvane::max
