#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "base/result.h"

// In these records a figure is absent when the lap's trace lacks the channel it is taken from.
// Plain numbers are always finite: the stored form would hold null for any other, and not read.

namespace corvane::analysis {

// One stretch of braking and the corner that follows it. Distances are along the lap.
struct BrakeZone {
  double start_m = 0;
  double start_frac = 0;  // `start_m` as a share of the lap's length, 0..1.
  double end_m = 0;
  double start_ms = 0;
  double entry_speed = 0;  // m/s
  double min_speed = 0;    // m/s, in the zone or just after it.
  double min_speed_m = 0;
  double peak_brake = 0;      // %
  double time_to_peak_s = 0;  // Until the brake first reached 90 % of its peak.
  double duration_s = 0;
  std::optional<double> trail_s;  // Time spent braking and steering at once.
  double coast_s = 0;             // After the zone, until either pedal is applied.
  // Absent too when the brake came back first, or full throttle took ten seconds or more.
  std::optional<double> full_throttle_m;
  std::optional<double> gear_entry;
  std::optional<double> gear_min;  // The gear at the lowest speed.
  std::optional<bool> lockup;
  std::optional<bool> abs;

  bool operator==(const BrakeZone&) const = default;
};
JSON_RECORD(BrakeZone,
            (start_m, start_frac, end_m, start_ms, entry_speed, min_speed, min_speed_m, peak_brake,
             time_to_peak_s, duration_s, trail_s, coast_s, full_throttle_m, gear_entry, gear_min,
             lockup, abs),
            defaulted("*"))

// Temperatures in °C, pressure in kPa, wear in % from 0 (new) to 100 (worn out).
struct Wheel {
  std::optional<double> temp_avg;
  std::optional<double> temp_max;
  std::optional<double> pressure_avg;
  std::optional<double> wear_start;
  std::optional<double> wear_end;
  std::optional<double> brake_temp_max;

  bool operator==(const Wheel&) const = default;
};
JSON_RECORD(Wheel, (temp_avg, temp_max, pressure_avg, wear_start, wear_end, brake_temp_max),
            defaulted("*"))

struct EngineSummary {
  std::optional<double> max_rpm;
  std::optional<double> limiter_pct;  // Share of the time at full throttle spent on the limiter.
  std::optional<double> water_max;    // °C
  std::optional<double> oil_max;      // °C
  std::optional<double> oil_pressure_min;  // bar

  bool operator==(const EngineSummary&) const = default;
};
JSON_RECORD(EngineSummary, (max_rpm, limiter_pct, water_max, oil_max, oil_pressure_min),
            defaulted("*"))

// Incidents are counted, driving aids are timed.
struct Aids {
  std::optional<uint32_t> lockups;
  std::optional<uint32_t> wheelspins;
  std::optional<double> abs_s;
  std::optional<double> tc_s;
  std::optional<uint32_t> off_tracks;

  bool operator==(const Aids&) const = default;
};
JSON_RECORD(Aids, (lockups, wheelspins, abs_s, tc_s, off_tracks), defaulted("*"))

// Magnitudes, whichever the direction.
struct Dynamics {
  std::optional<double> max_lateral_g;
  std::optional<double> max_braking_g;
  std::optional<double> max_steering_deg;
  std::optional<double> max_steering_pct;

  bool operator==(const Dynamics&) const = default;
};
JSON_RECORD(Dynamics, (max_lateral_g, max_braking_g, max_steering_deg, max_steering_pct),
            defaulted("*"))

// A lap has a split at 0 %, 1 %, ... 100 % of its length.
inline constexpr size_t split_count = 101;

// The analysis of one finished lap, as it is stored with the lap.
struct LapAnalysis {
  std::string lap_id;  // Empty for imported laps.
  // The lap's number cast to unsigned: cast it back to compare it with a stored lap's.
  uint32_t lap = 0;
  double time_ms = 0;
  bool valid = false;
  double length_m = 0;
  std::vector<BrakeZone> braking;
  // Front left, front right, rear left, rear right; absent when no wheel has any figure.
  std::optional<std::array<Wheel, 4>> wheels;
  EngineSummary engine;
  Aids aids;
  Dynamics dynamics;
  std::optional<double> full_throttle_pct;
  std::optional<double> coasting_pct;
  std::optional<double> fuel_used;    // In the session's fuel unit.
  std::vector<double> splits;         // `split_count` lap times in ms, or none.
  std::vector<std::string> channels;  // What the trace carried, the lap distance aside.
  bool in_pit = false;

  // The stored form: compact JSON with every member.
  std::string serialize() const;

  // Missing members take their defaults and unknown ones are skipped, so that analyses stored by
  // older and newer versions read.
  static Result<LapAnalysis> deserialize(std::string_view text);

  bool operator==(const LapAnalysis&) const = default;
};
JSON_RECORD(LapAnalysis,
            (lap_id, lap, time_ms, valid, length_m, braking, wheels, engine, aids, dynamics,
             full_throttle_pct, coasting_pct, fuel_used, splits, channels, in_pit),
            defaulted("*"))

}  // namespace corvane::analysis
