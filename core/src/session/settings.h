#pragma once

#include <cstdint>
#include <vector>

#include "base/json/describe.h"

namespace corvane::session {

// Which lap the live delta compares with: the fastest valid one, the latest valid one, or the
// driver's pick.
enum class ReferenceMode : uint8_t { best, previous, selected };
JSON_ENUM(ReferenceMode, "best", "previous", "selected")

// What the driver can tune about session tracking.
struct Settings {
  // Sector boundaries, as fractions of the lap, on a track that has none of its own.
  std::vector<double> default_sectors = {1.0 / 3, 2.0 / 3};
  // Leaves invalid laps out of the fuel averages and the typical lap time.
  bool exclude_invalid_laps = true;
  // Laps in the rolling fuel average; 0 counts as 1.
  uint64_t fuel_window = 3;
  ReferenceMode reference_mode = ReferenceMode::best;
};

}  // namespace corvane::session
