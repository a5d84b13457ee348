#pragma once

#include <optional>

#include "analysis/lap_analysis.h"
#include "base/json/describe.h"

namespace corvane::analysis {

inline constexpr double kmh_per_mps = 3.6;

// A corner's section of the lap begins this much of the lap before its braking point, so that a
// lap that brakes a little earlier still does all its braking inside the section.
inline constexpr double section_lead_frac = 0.01;

// How a corner was driven, as the driver is shown it.
struct ZoneFigures {
  double start_m = 0;
  double entry_kmh = 0;
  double min_kmh = 0;
  double peak_brake = 0;
  double time_to_peak_s = 0;
  double coast_s = 0;
  std::optional<double> full_throttle_m;

  bool operator==(const ZoneFigures&) const = default;
};
JSON_RECORD(ZoneFigures,
            (coast_s, entry_kmh, full_throttle_m, min_kmh, peak_brake, start_m, time_to_peak_s))

// No two laps are equally long: `distance_scale` brings the zone's distances to the length of
// the lap it is compared with.
inline ZoneFigures zone_figures(const BrakeZone& zone, double distance_scale) {
  return {
      .start_m = zone.start_m * distance_scale,
      .entry_kmh = zone.entry_speed * kmh_per_mps,
      .min_kmh = zone.min_speed * kmh_per_mps,
      .peak_brake = zone.peak_brake,
      .time_to_peak_s = zone.time_to_peak_s,
      .coast_s = zone.coast_s,
      .full_throttle_m = zone.full_throttle_m
                             ? std::optional(*zone.full_throttle_m * distance_scale)
                             : std::nullopt,
  };
}

}  // namespace corvane::analysis
