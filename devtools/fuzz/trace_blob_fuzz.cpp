#include <cstdlib>

#include "analysis/analyze_lap.h"
#include "analysis/compare.h"
#include "analysis/report.h"
#include "analysis/trace_blob.h"
#include "base/compression.h"

namespace corvane::analysis {
namespace {

// Whatever decodes is stored, analysed and compared next, as an imported lap would be.
void import_lap(ByteView blob) {
  const std::optional<LapTrace> trace = decode_trace_blob(blob);
  if (!trace) {
    return;
  }
  const LapAnalysis lap = analyze_lap(*trace, 1, true, 90'000, std::nullopt);
  if (!decode_trace_blob(encode_trace_blob(*trace)) || !LapAnalysis::deserialize(lap.serialize())) {
    std::abort();
  }
  compare_laps(*trace, lap, *trace, lap);
  coaching_report(std::vector{lap, lap});
}

}  // namespace
}  // namespace corvane::analysis

// The input is tried as the blob's content too, since few mutations survive inflating.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  corvane::analysis::import_lap({data, size});
  corvane::analysis::import_lap(corvane::deflate_raw({data, size}, 0));
  return 0;
}
