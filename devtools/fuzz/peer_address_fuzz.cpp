#include <cstdlib>

#include "base/bytes.h"
#include "peer/address.h"

// An address that decodes encodes to the very same bytes: nothing is lost or made up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane;
  const std::string_view bytes = as_text({data, size});
  if (const auto address = peer::decode_address(bytes)) {
    if (peer::encode_address(*address) != bytes) {
      std::abort();
    }
  }
  return 0;
}
