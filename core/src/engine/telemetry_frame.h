#pragma once

#include <cstdint>

#include "base/json/describe.h"
#include "normalized/frame.h"

namespace corvane::engine {

struct TelemetryFrame {
  // Counts from 1 for as long as the engine runs.
  uint64_t seq = 0;
  // Milliseconds of telemetry since the session began; not wall time.
  double t = 0;
  // 0 without data; 1 to 4 for GT7's packets A, B, ~ and C; 4 for every other game.
  uint8_t cap = 0;
  // A source::DataSource.
  uint8_t source = 0;
  normalized::NormalizedFrame values = normalized::empty_frame();
};
JSON_RECORD(TelemetryFrame, (seq, t, cap, source, values), renamed("values", "v"),
            nan_when_null("values"))

}  // namespace corvane::engine
