// Finds the corners of a circuit that a driver brakes for: real turns after a real straight.
#pragma once

#include <cstddef>
#include <vector>

#include "track/outline.h"

namespace corvane::track {

struct Corner {
  size_t entry = 0;     // The index of its first point.
  double entry_m = 0;   // That point's distance along the lap.
  double turn_rad = 0;  // Positive when it turns towards the line's normals.
};

struct CornerSurvey {
  std::vector<Corner> corners;  // In lap order.
  double spacing_m = 0;         // The mean distance between the outline's points.
};

// The outline's points must be about evenly spaced; with fewer than 20 there are no corners.
CornerSurvey find_corners(const Outline& outline);

}  // namespace corvane::track
