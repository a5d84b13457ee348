#include <cstdlib>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "base/bytes.h"
#include "base/json.h"

namespace corvane::fuzz {

// A shape that takes every path of the typed reader: both forms of a record, every option, enums,
// maps, tuples and the three forms of a union.
enum class Mode { automatic, manual };
JSON_ENUM(Mode, "AUTO", "MANUAL")

struct Inner {
  std::string name;
  std::optional<Mode> mode;
  std::vector<float> values;
};
JSON_RECORD(Inner, (name, mode, values), defaulted("values"), nan_when_null("values"))

struct Strict {
  uint16_t port = 0;
  bool on = false;
};
JSON_RECORD(Strict, (port, on), defaulted("on"), refuse_unknown, object_only)

struct Stop {};
using Tagged = std::variant<Stop, Inner, Strict>;
JSON_UNION(Tagged, tagged("type"), "stop", "inner", "strict")
using Adjacent = std::variant<Inner, Stop>;
JSON_UNION(Adjacent, tagged("t", "d"), "inner", "stop")
using Keyed = std::variant<Stop, Strict>;
JSON_UNION(Keyed, keyed, "Stop", "Strict")

struct Outer {
  Inner inner;
  std::vector<Tagged> commands;
  std::optional<Adjacent> event;
  std::map<std::string, Keyed> keyed;
  std::tuple<int32_t, double, std::string> tuple;
  std::optional<std::string> note;
};
JSON_RECORD(Outer, (inner, commands, event, keyed, tuple, note), flattened("inner"),
            defaulted("commands keyed tuple"), omitted("note"))

}  // namespace corvane::fuzz

// Whatever parses must also validate, and write as a text that is a fixed point. What the typed
// reader takes must write as a text that it takes again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace json = corvane::json;
  const std::string_view text = corvane::as_text({data, size});
  const auto value = json::parse(text);
  if (value.has_value() != json::validate(text).has_value()) {
    std::abort();
  }
  if (!value) {
    return 0;
  }
  const std::string written = json::write(*value);
  if (json::write(json::parse(written).value()) != written) {
    std::abort();
  }
  for (const json::Value& candidate : {*value, (*value)[0], (*value)["commands"]}) {
    if (const auto typed = json::from_value<corvane::fuzz::Outer>(candidate)) {
      if (!json::read<corvane::fuzz::Outer>(json::write(*typed))) {
        std::abort();
      }
    }
    std::ignore = json::from_value<corvane::fuzz::Tagged>(candidate);
    std::ignore = json::from_value<corvane::fuzz::Keyed>(candidate);
  }
  return 0;
}
