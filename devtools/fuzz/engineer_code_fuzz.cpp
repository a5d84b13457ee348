#include <cstdlib>

#include "remote/wire/engineer_code.h"

// A code that parses formats back to one that parses to the same secret and address.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane::remote::wire;
  const auto code = parse_engineer_code({reinterpret_cast<const char*>(data), size});
  if (!code) {
    return 0;
  }
  const auto again = parse_engineer_code(format_engineer_code(code->secret, code->address));
  if (!again || again->secret != code->secret || again->address != code->address) {
    std::abort();
  }
  return 0;
}
