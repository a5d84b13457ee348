#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/lap_analysis.h"
#include "analysis/trace.h"
#include "analysis/zone_figures.h"
#include "base/json/describe.h"

// Two laps side by side. Pairs hold lap a first, distances are measured on lap a, and a positive
// delta means that lap a was slower. Times are read from the traces, which are not checked: one
// that is not finite makes the deltas and sections through it NaN.

namespace corvane::analysis {

inline constexpr size_t comparison_point_count = 501;

struct ComparisonPoint {
  using Values = std::array<std::optional<float>, 2>;

  float m = 0;
  Values speed;  // m/s
  Values throttle;
  Values brake;
  Values gear;  // Interpolated like the others, so fractional during a shift.
  float delta_ms = 0;
};
JSON_RECORD(ComparisonPoint, (m, speed, throttle, brake, gear, delta_ms), nan_when_null("delta_ms"))

// A corner for which both laps braked.
struct ZonePair {
  uint32_t zone = 0;  // From 1.
  double start_m = 0;
  ZoneFigures a;
  ZoneFigures b;
  // From just before this zone to just before the next pair's, or to the line.
  std::array<double, 2> section_ms{};
  double delta_ms = 0;
};
JSON_RECORD(ZonePair, (zone, start_m, a, b, section_ms, delta_ms),
            nan_when_null("section_ms delta_ms"))

struct LapComparison {
  std::array<double, 2> time_ms{};
  std::array<double, 2> length_m{};
  double length_diff_pct = 0;           // How much longer lap b is.
  std::vector<ComparisonPoint> points;  // Evenly spaced from the start to the line.
  std::vector<ZonePair> zones;
};
JSON_RECORD(LapComparison, (time_ms, length_m, length_diff_pct, points, zones))

// Aligns the laps by the fraction of their own length. Nothing when either has no distances.
std::optional<LapComparison> compare_laps(const LapTrace& trace_a, const LapAnalysis& analysis_a,
                                          const LapTrace& trace_b, const LapAnalysis& analysis_b);

}  // namespace corvane::analysis
