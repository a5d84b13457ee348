#pragma once

#include <cstdint>
#include <string>

#include "analysis/trace.h"

namespace corvane::lap_export {

// What an exported file says about the session its laps come from.
struct ExportContext {
  std::string game;  // The short name, as "GT7".
  std::string car;
  std::string track;
  std::string driver;
  int64_t started_ms = 0;  // Unix time.
};

struct ExportedLap {
  int32_t number = 0;
  double time_ms = 0;
  analysis::LapTrace trace;
};

}  // namespace corvane::lap_export
