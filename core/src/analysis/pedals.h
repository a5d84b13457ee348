#pragma once

namespace corvane::analysis {

// Pedal positions, in %, at which the analysis counts a pedal as applied, let go or floored.
inline constexpr double pedal_applied_pct = 10;
inline constexpr double brake_released_pct = 5;
inline constexpr double full_throttle_pct = 90;

}  // namespace corvane::analysis
