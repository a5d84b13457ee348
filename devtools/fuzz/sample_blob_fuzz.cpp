#include <cstdlib>

#include "analysis/trace_from_samples.h"
#include "base/compression.h"
#include "storage/sample_blob.h"

namespace corvane::storage {
namespace {

// Samples that decode are stored again or turned into a trace next.
void load_samples(ByteView blob) {
  const auto samples = decode_lap_samples(blob);
  if (!samples) {
    return;
  }
  if (!decode_lap_samples(encode_lap_samples(*samples))) {
    std::abort();
  }
  analysis::trace_from_samples(*samples);
}

}  // namespace
}  // namespace corvane::storage

// The input is tried as the blob's content too, since few mutations survive inflating.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvane::storage::load_samples({data, size});
  corvane::storage::load_samples(corvane::deflate_raw({data, size}, 0));
  return 0;
}
