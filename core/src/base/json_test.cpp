/*
 * Checks the JSON reader and writer through small records, enums and unions whose macros set how
 * each is read and written. Many cases go from text to tree to value and back to text, so one
 * table row covers both reading and writing, and an error message stands in for the text where
 * reading fails. Other tests compare two routes to one answer: parse() with validate(),
 * json::read() with a reading from the tree, writing by name with sorting afterwards. Random
 * numbers come from fixed seeds, so a failure repeats. One test changes the process's locale and
 * puts it back.
 */
#include "base/json.h"

#include <bit>
#include <clocale>
#include <map>
#include <random>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/json/member_order.h"
#include "base/numbers.h"
#include "base/scope_exit.h"
#include "base/testing/results.h"

namespace corvane {
namespace {

using testing::error_of;
using testing::must;

enum class Compound { soft, medium, hard };
JSON_ENUM(Compound, "soft", "medium", "hard")

struct Car {
  std::string short_name;
  uint8_t number = 0;
};
JSON_RECORD(Car, (short_name, number), renamed("short_name", "short"))

struct Lap {
  int32_t lap = 0;
  double time_ms = 0;
  std::optional<Compound> compound;
  std::vector<float> sector_times;
  bool valid = true;
  std::optional<std::string> note;
};
// Names are written in camel case unless a record asks otherwise, so time_ms is "timeMs". A
// missing sectorTimes or valid takes the member's initial value, here an empty list and true. A
// null sector time is kept as a NaN, which is written as null again. An empty note is left out,
// while an empty compound is written as null.
JSON_RECORD(Lap, (lap, time_ms, compound, sector_times, valid, note),
            defaulted("sector_times valid"), nan_when_null("sector_times"), omitted("note"))

struct Entry {
  Car car;
  std::map<std::string, std::pair<int, double>> pit_stops;
};
// The car's members stand beside pit_stops rather than in an object of their own, and snake_case
// keeps the name from becoming "pitStops".
JSON_RECORD(Entry, (car, pit_stops), flattened("car"), snake_case)

struct Stop {};
struct Seek {
  double ms = 0;
  std::optional<uint16_t> port;
};
// A default concerns reading only: a missing port is accepted, but is still written as null.
JSON_RECORD(Seek, (ms, port), defaulted("port"), refuse_unknown)
struct Internal {
  void* pointer;
};

using Command = std::variant<Stop, Seek, Internal>;
// Internal gets no name here, so it cannot be read: "internal" is refused as an unknown variant.
// The tag stands among the alternative's own members.
JSON_UNION(Command, tagged("type"), "stop", "seek")
using Event = std::variant<Car, Stop>;
// Here the tag and the content are two separate members, "t" and "d".
JSON_UNION(Event, tagged("t", "d"), "car", "stop")
using Message = std::variant<Stop, Car>;
JSON_UNION(Message, keyed, "Stop", "Car")

// The text as it is written back, or the reading error (without its place, which a tree lacks).
template <typename T>
std::string reread(std::string_view text) {
  const Result<json::Value> tree = json::parse(text);
  // A syntax error does come with its place; only the errors of from_value() below lack one.
  if (!tree) {
    return tree.error();
  }
  const Result<T> value = json::from_value<T>(*tree);
  return value ? json::write(*value) : value.error();
}

using Cases = std::initializer_list<std::pair<std::string_view, std::string_view>>;

template <typename T>
void expect_rereads(Cases cases) {
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(reread<T>(text), expected) << text;
  }
}

TEST(Json, KeepsNumbersAndTextsAsTheyWere) {
  // A number's kind is kept: 3 stays whole and 3.0 does not. -0 turns into a floating-point
  // number, since no integer has a negative zero. 1e-400 is too small for a double and becomes
  // zero, whereas one that is too large is an error. Members with equal names are both kept, and
  // half a surrogate pair becomes U+FFFD.
  expect_rereads<json::Value>({
      {" [3, 3.0, -0, 1e2, 100000.0, 1e-400] ", "[3,3.0,-0.0,100.0,100000.0,0.0]"},
      {"[18446744073709551615,-9223372036854775808]",
       "[18446744073709551615,-9223372036854775808]"},
      {R"({"a":1,"a":{},"b":[]})", R"({"a":1,"a":{},"b":[]})"},
      {R"("\u00e9\ud83c\udfc1\/\n\u0001\ud83c")", "\"é🏁/\\n\\u0001\uFFFD\""},
  });
  EXPECT_EQ(json::write(std::tuple(0.9f, no_value, -infinity, "a\xFF")),
            "[0.9,null,null,\"a\uFFFD\"]");
  EXPECT_EQ(json::write(must(json::parse(R"({"a":[1,{}]})")), json::Writer::Layout::indented),
            "{\n  \"a\": [\n    1,\n    {}\n  ]\n}");
}

// Texts are copied a word at a time where nothing in them needs an escape: whatever its length and
// wherever in it a character stands that does, a text reads back as it was, and a key too.
TEST(Json, TextsOfEveryLengthReadBackWhereverTheyNeedAnEscape) {
  // Forty characters take in several whole words with every length of remainder. The odd piece
  // replaces one character but may be up to four bytes long, so it also shifts what follows it.
  // JSON demands an escape for the first four pieces only; the others are bytes at the edge of, or
  // beyond, plain ASCII.
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (const std::string_view odd :
           {"\"", "\\", "\n", "\x01", "\x7f", "\u00e9", "\U0001F3C1"}) {
        std::string text(length, 'k');
        text.replace(at, 1, odd);
        const std::string written = json::write(text);
        EXPECT_EQ(must(json::read<std::string>(written)), text) << written;
        const std::string object = json::write(std::map<std::string, int>{{text, 1}});
        // The inner parentheses keep the macro from splitting its arguments at the comma between
        // the map's types.
        EXPECT_EQ((must(json::read<std::map<std::string, int>>(object))),
                  (std::map<std::string, int>{{text, 1}}))
            << object;
      }
    }
  }
}

// The writer gives its text room a window at a time within what it has, and doubles its memory
// past that: every piece must land whole, however the pieces fall across those edges.
TEST(Json, WritesTheSameTextWhateverRoomItWasGiven) {
  std::string expected = "[";
  // A single piece of 150,002 bytes, longer than some of the reserved sizes below by itself.
  const std::string long_raw = "\"" + std::string(150'000, 'r') + "\"";
  for (int i = 0; i < 30'000; ++i) {
    // The expected text is put together without the writer: each round adds a number and a text of
    // 0 to 22 characters, and rounds 0, 10,000 and 20,000 add the long piece as well.
    expected += fmt::format("{}{},\"{}\"", i == 0 ? "" : ",", i, std::string(i % 23, 'k'));
    if (i % 10'000 == 0) {
      expected += "," + long_raw;
    }
  }
  expected += "]";
  // The whole text is a little over a million bytes, so these sizes run from no room, through too
  // little, to exactly enough and far too much.
  for (const size_t reserved : {size_t{0}, size_t{1}, size_t{65'536}, size_t{400'000},
                                expected.size(), size_t{5'000'000}}) {
    json::Writer writer;
    writer.reserve(reserved);
    writer.begin_array();
    for (int i = 0; i < 30'000; ++i) {
      writer.integer(int64_t{i});
      writer.string(std::string(i % 23, 'k'));
      if (i % 10'000 == 0) {
        writer.raw(long_raw);
      }
    }
    writer.end_array();
    // take() cuts the text to the length written, so spare room left at the end would show up here
    // as a difference.
    EXPECT_EQ(writer.take(), expected) << reserved;
  }
}

TEST(Json, NamesSyntaxErrorsAndTheirPlace) {
  const Cases cases = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"[1] x", "trailing characters at line 1 column 5"},
      {"{\n\"a\" 1}", "expected `:` at line 2 column 5"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"{1:2}", "key must be a string at line 1 column 2"},
      {"01", "invalid number at line 1 column 2"},
      {"-inf", "invalid number at line 1 column 2"},
      {"1e400", "number out of range at line 1 column 5"},
      {"\"\xC3\"", "invalid unicode code point at line 1 column 2"},
      {R"("\u12)", "invalid escape at line 1 column 4"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(error_of(json::parse(text)), expected);
    EXPECT_EQ(error_of(json::validate(text)), expected);
  }
  // The 129th bracket is refused with nearly the whole text still unread, so the depth of nesting
  // does not grow with the input.
  EXPECT_EQ(error_of(json::parse(std::string(1'000'000, '['))),
            "recursion limit exceeded at line 1 column 129");
}

// Every cut and every damaged byte of a sound text is an error that names its place, never a crash.
TEST(Json, RefusesCutAndDamagedTextsWithTheirPlace) {
  const std::string sound = R"({"lap":[1,2.5e-3,-0,"é🏁\u00e9"],"ok":true,"n":null})";
  const auto expect_refused_or_read = [](const std::string& text) {
    const Result<json::Value> value = json::parse(text);
    // Some damage leaves a readable text: a brace in place of the first letter of "lap" merely
    // gives another name. So success is allowed here, as long as parse() and validate() agree on
    // it.
    EXPECT_EQ(value.has_value(), json::validate(text).has_value()) << text;
    if (!value) {
      EXPECT_THAT(value.error(), ::testing::MatchesRegex(".+ at line [0-9]+ column [0-9]+"))
          << text;
    }
  };
  for (size_t length = 0; length < sound.size(); ++length) {
    // Every shorter piece of an object lacks its closing brace and must fail. That would not hold
    // for a bare number, where 12 cut short is still 1. Cuts also fall inside characters of
    // several bytes.
    EXPECT_FALSE(json::parse(sound.substr(0, length))) << length;
    expect_refused_or_read(sound.substr(0, length));
  }
  for (size_t at = 0; at < sound.size(); ++at) {
    for (const char damage : {'\x00', '\x80', '\xC3', '\xFF', '"', '\\', '{', ']'}) {
      std::string text = sound;
      text[at] = damage;
      expect_refused_or_read(text);
    }
  }
}

template <typename Number, typename Bits>
void expect_exact_round_trips() {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100'000; ++i) {
    // Random bits, rather than random values, reach all exponents, both signs and the subnormal
    // numbers. For a float the low 32 bits are used.
    const auto bits = static_cast<Bits>(random());
    if (const auto number = std::bit_cast<Number>(bits); std::isfinite(number)) {
      // Bits are compared because 0.0 == -0.0 would hide a lost sign. NaN and the infinities were
      // left out above, since they are written as null.
      ASSERT_EQ(std::bit_cast<Bits>(must(json::read<Number>(json::write(number)))), bits);
    }
  }
}

TEST(Json, NumbersSurviveBitForBit) {
  expect_exact_round_trips<double, uint64_t>();
  expect_exact_round_trips<float, uint32_t>();
}

// What the page has always read: the shortest digits, in fixed notation from 1e-4 up to 1e16 and
// in exponent notation beyond, with ".0" after a whole number.
template <typename Number>
std::string shortest_as_before(Number number) {
  std::string text = fmt::format("{}", number);
  // A whole number in fixed notation has neither a point nor an exponent: 250 gives "250" and
  // becomes "250.0", while "1e+16" stays. The number must be finite, or "inf" would get the ending
  // too.
  if (text.find_first_of(".e") == std::string::npos) {
    text += ".0";
  }
  return text;
}

template <typename Number, typename Bits>
void expect_written_as_before(std::initializer_list<Number> chosen) {
  std::mt19937_64 random(11);
  std::vector<Number> numbers(chosen);
  for (int i = 0; i < 100'000; ++i) {
    numbers.push_back(std::bit_cast<Number>(static_cast<Bits>(random())));
  }
  // Every power of ten with its neighbours, where the notation and the zeros change.
  for (int exponent = -40; exponent <= 40; ++exponent) {
    const auto power = static_cast<Number>(std::pow(10.0, exponent));
    // The neighbours catch a switch of notation that is off by one step: the double just below
    // 1e16 is still written "9999999999999998.0", and 1e16 itself is "1e+16".
    for (const Number near :
         {power, std::nextafter(power, Number{0}),
          std::nextafter(power, std::numeric_limits<Number>::max()), power * Number{1.5}, -power}) {
      numbers.push_back(near);
    }
  }
  for (const Number number : numbers) {
    if (std::isfinite(number)) {
      // The bits are printed on failure, to identify the number exactly.
      ASSERT_EQ(json::write(number), shortest_as_before(number)) << std::bit_cast<Bits>(number);
    }
  }
}

TEST(Json, WritesNumbersInTheirShortestForm) {
  const std::pair<double, std::string_view> cases[] = {
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {250.0, "250.0"},
      {-3.25, "-3.25"},
      {0.1, "0.1"},
      {0.0001, "0.0001"},
      {0.00001234, "1.234e-05"},
      {1e15, "1000000000000000.0"},
      {1.5e15, "1500000000000000.0"},
      {1e16, "1e+16"},
      {123456789012345680.0, "1.2345678901234568e+17"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
  };
  for (const auto& [number, expected] : cases) {
    EXPECT_EQ(json::write(number), expected);
  }
  // A float gets the shortest digits that single it out among floats. Widened to a double first,
  // 0.9f would come out as 0.8999999761581421.
  EXPECT_EQ(json::write(0.9f), "0.9");
  EXPECT_EQ(json::write(std::numeric_limits<float>::denorm_min()), "1e-45");
  expect_written_as_before<double, uint64_t>({0.0, -0.0, 5e-324, 2.2250738585072014e-308});
  expect_written_as_before<float, uint32_t>({0.0f, -0.0f, 1e-45f, 3.4028235e38f});
}

TEST(Json, IgnoresALocaleWithADecimalComma) {
  if (!std::setlocale(LC_ALL, "pt_BR.UTF-8")) {
    GTEST_SKIP() << "the pt_BR locale is not installed";
  }
  // The locale belongs to the whole process, so without this later tests would run with the
  // decimal comma too.
  const ScopeExit restore([] { std::setlocale(LC_ALL, "C"); });
  EXPECT_EQ(reread<double>("1.5"), "1.5");
  expect_exact_round_trips<double, uint64_t>();
}

TEST(Json, ReadsRecordsInBothForms) {
  // The first case shows what may be left out or added: an unknown member is skipped, a whole
  // number serves as a double, and the result comes in declared order whatever the order of the
  // text. In the array form the elements stand in declared order, and an enum may also be given as
  // an object with one null member.
  expect_rereads<Lap>({
      {R"({"timeMs":90000,"lap":-1,"other":0})",
       R"({"lap":-1,"timeMs":90000.0,"compound":null,"sectorTimes":[],"valid":true})"},
      {R"([1,2.5,{"hard":null},[0.1,null],false,"x"])",
       R"({"lap":1,"timeMs":2.5,"compound":"hard","sectorTimes":[0.1,null],"valid":false,"note":"x"})"},
      {"{}", "missing field `lap`"},
      {R"({"lap":1,"lap":1})", "duplicate field `lap`"},
      {R"({"lap":1.0})", "invalid type: floating point `1.0`, expected i32"},
      {R"({"lap":-2147483649})", "invalid value: integer `-2147483649`, expected i32"},
      {R"({"timeMs":null})", "invalid type: null, expected f64"},
      {R"({"valid":"no"})", R"(invalid type: string "no", expected a boolean)"},
      {R"({"compound":"wet"})", "unknown variant `wet`, expected one of `soft`, `medium`, `hard`"},
      {"[1,2]", "invalid length 2, expected struct Lap with 6 elements"},
      {"true", "invalid type: boolean `true`, expected struct Lap"},
  });
  // The members of the flattened car may come after pit_stops. A pair is an array of two, whose
  // second element is a double and so comes back as 2.0.
  expect_rereads<Entry>({
      {R"({"pit_stops":{"a":[1,2]},"number":255,"short":"M"})",
       R"({"short":"M","number":255,"pit_stops":{"a":[1,2.0]}})"},
      {R"({"pit_stops":{},"short":"M","number":256})", "invalid value: integer `256`, expected u8"},
  });
}

struct Stint {
  std::optional<Compound> compound;
  std::string driver;
  uint8_t laps = 0;
  double fuel_l = 0;
  bool valid = false;
  std::optional<std::string> note;
};
// Only scalars and optional scalars, unlike Lap with its list. The assertion below keeps the next
// test meaningful, since it needs a record that qualifies for reading without a tree.
JSON_RECORD(Stint, (compound, driver, laps, fuel_l, valid, note), defaulted("valid"))
static_assert(json::detail::ScalarRecord<Stint> && !json::detail::ScalarRecord<Lap>);

// A record of scalars is read without a tree where it can be; whatever the text, what it reads or
// the error it gives is the tree's, place included.
TEST(Json, ReadsARecordOfScalarsAsItsTreeReads) {
  const auto expect_as_from_tree = [](std::string_view text) {
    const Result<Stint> read = json::read<Stint>(text);
    const std::string from_tree = reread<Stint>(text);
    if (read) {
      EXPECT_EQ(json::write(*read), from_tree) << text;
    } else {
      // The tree's error has no place unless it is a syntax error, so it need only be the
      // beginning of this one. The next check makes sure that a place follows in either case.
      EXPECT_THAT(read.error(), ::testing::StartsWith(from_tree)) << text;
      EXPECT_THAT(read.error(), ::testing::MatchesRegex(".+ at line [0-9]+ column [0-9]+")) << text;
    }
  };
  const std::string_view sound =
      R"({"compound":"soft","driver":"Zoë \"Z\"","laps":12,"fuelL":-1.5e1,"note":null})";
  // The type is spelled out because the list mixes a string_view with literals, from which none
  // could be deduced. The cases cover an escaped name, unknown members with nested content, the
  // array form, repeated, missing and unfitting members, and text after the end.
  for (const std::string_view text : std::initializer_list<std::string_view>{
           sound,
           R"( { "\u0064river" : "A" , "laps" : 0, "fuelL": 3, "valid" : true } )",
           R"({"driver":"A","laps":1,"fuelL":2.5,"other":[{"x":1}],"more":"y"})",
           R"({"driver":"A","laps":1,"fuelL":2.5,"compound":{"hard":null}})",
           R"(["soft","A",1,2.5,true,"n"])",
           R"({"driver":"A","laps":1,"fuelL":2.5,"laps":2})",
           R"({"driver":"A","fuelL":2.5})",
           R"({"driver":"A","laps":256,"fuelL":2.5})",
           R"({"driver":"A","laps":1,"fuelL":null})",
           R"({"driver":"A","laps":1,"fuelL":1} {})",
       }) {
    expect_as_from_tree(text);
  }
  // The place is the end of the second value at column 41, not the end of the repeated name at
  // column 39.
  EXPECT_EQ(error_of(json::read<Stint>(R"({"driver":"A","laps":1,"fuelL":2,"laps":2})")),
            "duplicate field `laps` at line 1 column 41");
  EXPECT_EQ(error_of(json::read<Seek>(R"({"ms":1,"x":1})")),
            "unknown field `x`, expected `ms` or `port` at line 1 column 13");
  for (size_t length = 0; length < sound.size(); ++length) {
    expect_as_from_tree(sound.substr(0, length));
  }
  for (size_t at = 0; at < sound.size(); ++at) {
    for (const char damage : {'\x00', '\x80', '"', '\\', '{', ',', ':', '}'}) {
      std::string text(sound);
      text[at] = damage;
      expect_as_from_tree(text);
    }
  }
}

// Where a stored text went wrong is worth as much as what: it ends where the value ends.
TEST(Json, NamesThePlaceOfAValueItCannotRead) {
  // A missing member is known only at the closing brace, hence column 2 for an empty object. A
  // wrong value is placed at its own last character, even deep inside: the closing quote of "x" is
  // column 31.
  const std::pair<std::string_view, std::string_view> laps[] = {
      {"{}", "missing field `lap` at line 1 column 2"},
      {"{\n  \"lap\": 1,\n  \"valid\": \"no\"\n}",
       R"(invalid type: string "no", expected a boolean at line 3 column 15)"},
      {R"({"lap":1,"sectorTimes":[0.5,"x"]})",
       R"(invalid type: string "x", expected f32 at line 1 column 31)"},
      {R"([1,2])", "invalid length 2, expected struct Lap with 6 elements at line 1 column 5"},
  };
  for (const auto& [text, error] : laps) {
    EXPECT_EQ(error_of(json::read<Lap>(text)), error) << text;
  }
  EXPECT_EQ(error_of(json::read<Command>(R"({"type":"seek","ms":1, "x":1})")),
            "unknown field `x`, expected `ms` or `port` at line 1 column 28");
  // An unknown name in a keyed union is placed at the end of the whole object, here the closing
  // brace in column 10.
  EXPECT_EQ(error_of(json::read<Message>(R"( {"Cat":1})")),
            "unknown variant `Cat`, expected `Stop` or `Car` at line 1 column 10");
  // A value that came from no text has no place to name.
  EXPECT_EQ(error_of(json::from_value<Lap>(json::Value())),
            "invalid type: null, expected struct Lap");
}

TEST(Json, SortsTheMembersOfEveryObjectByTheBytesOfTheirNames) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"b":1,"a":{"d":[{"z":1,"y":2}],"c":"x"}})",
       R"({"a":{"c":"x","d":[{"y":2,"z":1}]},"b":1})"},
      {R"({"b":1,"a":2,"a":1})", R"({"a":2,"a":1,"b":1})"},
      {R"({"é":1,"z":2,"Z":3,"a b":4,"":5})", R"({"":5,"Z":3,"a b":4,"z":2,"é":1})"},
      {R"({"\u0001":1,"\"":2,"!":3})", R"({"\u0001":1,"!":3,"\"":2})"},
      {R"({"b":"}{,\"\\","a":[1,"]",{},[]]})", R"({"a":[1,"]",{},[]],"b":"}{,\"\\"})"},
      {R"([true,null,-1.5e3,{},"x"])", R"([true,null,-1.5e3,{},"x"])"},
      {" { \"b\" : 1 ,\n \"a\" : [ 1 , 2 ] } ", R"( {"a" : [ 1 , 2 ],"b" : 1} )"},
      {R"([{"a":[{"d":1,"c":2}],"b":0},{"a":1}])", R"([{"a":[{"c":2,"d":1}],"b":0},{"a":1}])"},
      {R"("text")", R"("text")"},
      // Records of one shape in a row, and of another shape between them.
      {R"([{"b":1,"a":2},{"b":3,"a":4},{"c":1,"a":2,"b":3},{"b":1,"c":2,"a":3},{"b":0,"a":0}])",
       R"([{"a":2,"b":1},{"a":4,"b":3},{"a":2,"b":3,"c":1},{"a":3,"b":1,"c":2},{"a":0,"b":0}])"},
      {R"([{"b":1,"a":2,"a":1},{"b":3,"a":4,"a":5}])",
       R"([{"a":2,"a":1,"b":1},{"a":4,"a":5,"b":3}])"},
      // Out of order within out of order, and within an ordered object inside one.
      {R"({"b":{"d":{"f":1,"e":2},"c":[{"h":1,"g":2}]},"a":0})",
       R"({"a":0,"b":{"c":[{"g":2,"h":1}],"d":{"e":2,"f":1}}})"},
      {R"({"z":{"a":{"y":1,"x":2},"b":{"\u0062":1,"a":[]}},"m":[{"b":1,"a":{"d":1,"c":2}}]})",
       R"({"m":[{"a":{"c":2,"d":1},"b":1}],"z":{"a":{"x":2,"y":1},"b":{"a":[],"\u0062":1}}})"},
  };
  for (const auto& [text, sorted] : cases) {
    EXPECT_EQ(json::with_sorted_members(std::string(text)), sorted) << text;
    // Sorting must lose and alter nothing, so both texts have to give equal trees.
    EXPECT_EQ(must(json::parse(sorted)), must(json::parse(text))) << text;
  }
}

// Written by name, a value gives the text that sorting its members would give; where the writer
// says its objects are in order, that text is the sorted one itself.
template <typename T>
void expect_written_by_name(const T& value, bool in_order) {
  const json::Raw by_name = json::write_by_name(value);
  const std::string sorted = json::with_sorted_members(json::write(value));
  EXPECT_EQ(json::with_sorted_members(by_name.text), sorted);
  EXPECT_EQ(by_name.members_sorted, in_order) << by_name.text;
  if (in_order) {
    // A claim of being in order lets a caller skip the sorting, so it must hold to the byte. A
    // text not known to be in order only costs a sort.
    EXPECT_EQ(by_name.text, sorted);
  }
}

struct Sheet {
  Entry entry;
  std::vector<Lap> laps;
  json::Value extra;
  std::optional<json::Raw> raw;
  std::map<std::string, int> counts;
};
// Flattening goes two levels deep here, so members of three structs share one object and must be
// interleaved: counts, extra, laps, number, pit_stops, raw, short.
JSON_RECORD(Sheet, (entry, laps, extra, raw, counts), flattened("entry"))

TEST(Json, WritesRecordsInOrderOfTheirNamesAndKnowsWhenAllIsInOrder) {
  const Lap lap{.lap = 3, .time_ms = 1.5, .compound = Compound::soft, .note = "n"};
  // The map puts "a" before "b" by itself, so its keys reach the writer in order.
  const Entry entry{{"M", 1}, {{"b", {1, 2}}, {"a", {3, 4}}}};
  expect_written_by_name(lap, true);
  expect_written_by_name(entry, true);
  expect_written_by_name(Sheet{entry, {lap, {}}, {}, {}, {{"z", 1}, {"y", 2}}}, true);
  expect_written_by_name(std::vector{Seek{1, 2}}, true);
  // The repeated "a" does no harm: note_key() objects only to a name smaller than the one before
  // it.
  const json::Value in_order = must(json::parse(R"({"a":1,"a":[{"b":{}}],"c":{"d":1,"e":2}})"));
  const json::Value out_of_order = must(json::parse(R"([{"a":{"c":1,"b":2}}])"));
  expect_written_by_name(Sheet{.extra = in_order}, true);
  expect_written_by_name(Sheet{.extra = out_of_order}, false);
  // These names are in order once decoded, yet the answer is false, because a name written with an
  // escape counts as out of order without being compared.
  expect_written_by_name(Sheet{.extra = must(json::parse(R"({"\u0001":1,"!":2})"))}, false);
  expect_written_by_name(Sheet{.raw = json::Raw{R"({"b":1,"a":2})"}}, false);
  // The raw text brings along what write_by_name() found out about it, so it does not spoil the
  // answer as the bare text above does.
  expect_written_by_name(Sheet{.raw = json::write_by_name(lap)}, true);
  // A union's tag is written before the members of its alternative.
  expect_written_by_name(Command(Seek{1, 2}), false);
  json::Writer in_declared_order;
  in_declared_order.value(lap);
  // Only a writer that writes records by name keeps count, so this is false whatever the text
  // looks like.
  EXPECT_FALSE(json::take_raw(in_declared_order).members_sorted);
  // A record's own members are in order; the keys around it are still compared.
  for (const bool key_after_record_in_order : {true, false}) {
    json::Writer around;
    // This has to come before the first bracket: note_key() looks at the last entry of open_,
    // which is kept only in this mode.
    around.write_records_by_name();
    around.begin_object();
    around.member("b", lap);
    // The record inside has its own entry in open_, so the outer object still remembers "b" when
    // this key arrives: "c" follows it in order, and "a" does not.
    around.member(key_after_record_in_order ? "c" : "a", Sheet{.extra = in_order});
    around.end_object();
    EXPECT_EQ(around.members_sorted(), key_after_record_in_order);
  }
}

TEST(Json, ReadsTaggedUnions) {
  // In the array form the tag comes first and the members follow, and the tag is not counted in
  // the lengths reported. ["seek",1000] is enough because port has a default, while ["seek"] lacks
  // ms. Members are read from the tree in declared order: with both port and ms wrong, the error
  // is about ms, although port comes first in the text.
  expect_rereads<Command>({
      {R"({"type":"stop","other":1})", R"({"type":"stop"})"},
      {R"(["seek",1000])", R"({"type":"seek","ms":1000.0,"port":null})"},
      {"null", "invalid type: null, expected internally tagged enum Command"},
      {"[]", "missing field `type`"},
      {R"({"type":3})", "invalid type: integer `3`, expected variant identifier"},
      {R"({"type":"internal"})", "unknown variant `internal`, expected `stop` or `seek`"},
      {R"(["stop",1])", "invalid length 1, expected 0 elements in sequence"},
      {R"(["seek"])", "invalid length 0, expected struct variant Command::Seek with 2 elements"},
      {R"({"type":"seek","port":-1,"ms":[]})", "invalid type: sequence, expected f64"},
      {R"({"type":"seek","ms":1,"x":1})", "unknown field `x`, expected `ms` or `port`"},
  });
  // The content may come before its tag; it is written after it.
  expect_rereads<Event>(
      {{R"({"d":["M",1],"t":"car"})", R"({"t":"car","d":{"short":"M","number":1}})"}});
  // An alternative without members is just its name as a text, and any other is an object with one
  // member.
  expect_rereads<Message>({
      {R"({"Car":["M",1]})", R"({"Car":{"short":"M","number":1}})"},
      {R"("Stop")", R"("Stop")"},
  });
}

}  // namespace
}  // namespace corvane
