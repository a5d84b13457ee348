#include <cstdlib>

#include "base/bytes.h"
#include "base/json.h"

// Whatever reads must also validate, and write as a text that is a fixed point.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace json = corvane::json;
  const std::string_view text = corvane::as_text({data, size});
  const auto value = json::parse(text);
  if (value.has_value() != json::validate(text).has_value()) {
    std::abort();
  }
  if (value) {
    const std::string written = json::write(*value);
    if (json::write(json::parse(written).value()) != written) {
      std::abort();
    }
  }
  return 0;
}
