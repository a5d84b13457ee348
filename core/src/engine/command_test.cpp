/*
 * Checks how commands are read from JSON. The helper parses a text and passes it to
 * read_command(), and the tests either write the command back as JSON or match the start of its
 * error. A text that is not JSON at all fails in the helper's must(), so it never counts as a
 * reading error.
 */
#include "engine/command.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/testing/results.h"

namespace corvane::engine {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::StartsWith;

Result<Command> read(std::string_view text) {
  return read_command(must(json::parse(text)));
}

// Writing the command back shows its full object form: the unknown "foo" is gone, 1000 has become
// 1000.0 because the field is a double, and optional fields that were left out appear as null. In
// the array form, fields at the end may be missing if they have defaults.
TEST(Command, ReadsBothForms) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"type":"disconnect","foo":1})", R"({"type":"disconnect"})"},
      {R"(["replaySeek",1000])", R"({"type":"replaySeek","ms":1000.0})"},
      {R"(["connectGame","f1"])", R"({"type":"connectGame","game":"f1","ip":null,"port":null})"},
      {R"({"type":"detectGame","f1Port":2000})",
       R"({"type":"detectGame","f1Port":2000,"forzaPort":null})"},
      {R"({"type":"startDemo"})", R"({"type":"startDemo","packet":null,"game":null})"},
      {R"(["setStoredReference","s",3])",
       R"({"type":"setStoredReference","sessionId":"s","lap":3,"timeMs":null,"lapId":null})"},
      {R"({"type":"maxHeard","text":"fuel"})",
       R"({"type":"maxHeard","text":"fuel","comments":false})"},
  };
  for (const auto& [text, expected] : cases) {
    EXPECT_EQ(json::write(must(read(text))), expected);
  }
}

TEST(Command, EveryTagNamesItsOwnAlternative) {
  const auto& tags = json::union_description<Command>.tags;
  boost::mp11::mp_for_each<boost::mp11::mp_iota_c<30>>([&](auto index) {
    const std::string type = typeid(std::variant_alternative_t<index, Command>).name();
    std::string name(tags.at(index));
    name[0] = static_cast<char>(std::toupper(name[0]));
    // Mangled names put the length before the name, which tells apart types whose names contain
    // each other: "10SetSectors" is not found in "15TrackSetSectors", though "SetSectors" alone
    // would be.
    EXPECT_THAT(type, ::testing::HasSubstr(std::to_string(name.size()) + name));
  });
}

TEST(Command, NamesTheFirstFault) {
  // Shutdown is a real command but has no tag, so it reads as unknown. The lengths in the array
  // errors leave out the tag: ["connectLive",null] has length 1.
  const std::pair<const char*, const char*> cases[] = {
      {"null", "invalid type: null, expected internally tagged enum Command"},
      {R"({"type":"shutdown"})", "unknown variant `shutdown`, expected one of `connectLive`, "},
      {R"({"type":"connectLive","ip":"10.0.0.5"})", "missing field `mode`"},
      {R"({"type":"connectGame","game":"f1","port":20777.0})",
       "invalid type: floating point `20777.0`, expected u16"},
      {R"(["connectLive",null])",
       "invalid length 1, expected struct variant Command::ConnectLive with 2 elements"},
      {R"(["disconnect",1])", "invalid length 1, expected 0 elements in sequence"},
      {R"({"type":"setReference","mode":"worst","lap":"x"})",
       R"(invalid type: string "x", expected i32)"},
      {R"(["setSettings",{"heartbeatIntervalMs":-1}])", "invalid value: integer `-1`"},
  };
  for (const auto& [text, error] : cases) {
    // Only the start is compared, so the list of known tags need not be repeated here.
    EXPECT_THAT(error_of(read(text)), StartsWith(error));
  }
}

// The two array elements fill the first two settings by position, and the rest is the complete
// list of defaults.
TEST(Command, SettingsThatAreLeftOutTakeTheirDefaults) {
  const auto command = must(read(R"({"type":"setSettings","settings":[4,0.2]})"));
  EXPECT_EQ(json::write(std::get<SetSettings>(command).settings),
            R"({"slipDeadZoneMs":4.0,"wheelspinThreshold":0.2,"lockupThreshold":-0.2,)"
            R"("fuelWindow":3,"excludeInvalidLaps":true,"gSmoothing":"medium",)"
            R"("referenceMode":"best","defaultSectors":[0.3333333333333333,0.6666666666666666],)"
            R"("heartbeatIntervalMs":5000,"autoReconnect":true,"engineerEnabled":false,)"
            R"("engineerLevel":"normal"})");
}

}  // namespace
}  // namespace corvane::engine
