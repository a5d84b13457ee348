#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "remote/wire/frame_codec.h"

namespace {

bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

// NaNs may come back quieted.
bool same_values(const std::vector<float>& a, const std::vector<float>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (!(std::isnan(a[i]) && std::isnan(b[i])) && std::memcmp(&a[i], &b[i], sizeof(float)) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Two frames in a row, the second cut from the rest of the input: a refused frame leaves the
// values as they were, and the values after a frame encode whole and decode to the same bits.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace corvane::remote::wire;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = size == 0 ? 0 : data[0] % (size + 1);
  FrameDecoder decoder;
  for (const std::string_view payload : {bytes.substr(0, split), bytes.substr(split)}) {
    const std::vector<float> before = decoder.values;
    const auto fields = decode_frame(decoder, payload);
    if (!fields) {
      if (!same_bits(before, decoder.values)) {
        std::abort();
      }
      continue;
    }
    std::vector<double> values(decoder.values.begin(), decoder.values.end());
    FrameEncoder encoder;
    FrameDecoder again;
    if (!decode_frame(again, encode_frame(encoder, *fields, values)) ||
        !same_values(again.values, decoder.values)) {
      std::abort();
    }
  }
  return 0;
}
