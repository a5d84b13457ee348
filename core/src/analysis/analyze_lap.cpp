/*
 * Boils the recorded trace of one lap down to a LapAnalysis. analyze_lap settles the lap's length
 * and time first, because the braking zones and splits are computed from them, then lets each
 * helper read its own columns from the trace; the helpers share no state. Incident counts, active
 * times and the pedal shares stay empty when their channel is missing, so that "not recorded"
 * differs from zero, while length and time fall back to 0.
 */
#include "analysis/analyze_lap.h"

#include <algorithm>
#include <numbers>

#include <fmt/format.h>

#include "analysis/braking.h"
#include "analysis/column.h"
#include "analysis/pedals.h"
#include "analysis/splits.h"
#include "base/numbers.h"

namespace corvane::analysis {
namespace {

constexpr double limiter_rpm_ratio = 0.98;
constexpr double degrees_per_radian = 180 / std::numbers::pi;

std::optional<double> share_pct(size_t part, size_t whole) {
  // A share of nothing is left empty instead of dividing by zero; 30 of 120 points give 25.
  if (whole == 0) {
    return std::nullopt;
  }
  return 100 * static_cast<double>(part) / static_cast<double>(whole);
}

std::optional<double> scaled(std::optional<double> value, double factor) {
  return value ? std::optional(*value * factor) : std::nullopt;
}

Wheel summarize_wheel(const LapTrace& trace, std::string_view corner) {
  const Column temperature(trace, fmt::format("tyres.{}.temperature", corner));
  const Column wear(trace, fmt::format("tyres.{}.wear", corner));
  return {
      .temp_avg = temperature.mean(),
      .temp_max = temperature.max(),
      .pressure_avg = Column(trace, fmt::format("tyres.{}.pressure", corner)).mean(),
      .wear_start = wear.first(),
      .wear_end = wear.last(),
      .brake_temp_max = Column(trace, fmt::format("brakes.{}.temperature", corner)).max(),
  };
}

std::optional<std::array<Wheel, 4>> summarize_wheels(const LapTrace& trace) {
  const std::array wheels{summarize_wheel(trace, "fl"), summarize_wheel(trace, "fr"),
                          summarize_wheel(trace, "rl"), summarize_wheel(trace, "rr")};
  // Four wheels equal to default ones mean that no tyre or brake channel gave a value, and the
  // whole group is left out. One value on one wheel is enough to keep all four.
  return wheels == std::array<Wheel, 4>{} ? std::nullopt : std::optional(wheels);
}

std::optional<double> limiter_share_pct(const LapTrace& trace) {
  const Column throttle(trace, "inputs.throttle");
  const Column rpm_ratio(trace, "engine.rpmRatio");
  size_t flat_out = 0;
  size_t on_limiter = 0;
  for (size_t k = 0; k < trace.time.size(); ++k) {
    // Points without an rpm ratio stay out of both counts, so gaps do not lower the share. With
    // 200 usable full-throttle points, 10 of them at 0.98 or more, the result is 5.
    if (throttle[k] >= full_throttle_pct && !std::isnan(rpm_ratio[k])) {
      ++flat_out;
      on_limiter += rpm_ratio[k] >= limiter_rpm_ratio ? 1 : 0;
    }
  }
  return share_pct(on_limiter, flat_out);
}

EngineSummary summarize_engine(const LapTrace& trace) {
  return {
      .max_rpm = Column(trace, "engine.rpm").max(),
      .limiter_pct = limiter_share_pct(trace),
      .water_max = Column(trace, "engine.waterTemp").max(),
      .oil_max = Column(trace, "engine.oilTemp").max(),
      .oil_pressure_min = Column(trace, "engine.oilPressure").min(),
  };
}

std::optional<uint32_t> count_incidents(const LapTrace& trace, std::string_view channel) {
  const Column flag(trace, channel);
  if (!flag.present()) {
    return std::nullopt;
  }
  // Counts the points where the flag goes up, not those where it is up: 0 1 1 0 1 is two
  // incidents. A flag already set at the first point counts as one, and k == 0 is tested first so
  // that k - 1 cannot wrap around.
  const auto rises = [&](size_t k) { return flag.is_set(k) && (k == 0 || !flag.is_set(k - 1)); };
  return static_cast<uint32_t>(count_points(0, trace.time.size(), rises));
}

std::optional<double> time_active_s(const LapTrace& trace, std::string_view channel) {
  const Column flag(trace, channel);
  if (!flag.present()) {
    return std::nullopt;
  }
  // Here every set point counts, so 0 1 1 0 1 gives three points to convert.
  return points_to_seconds(
      count_points(0, trace.time.size(), [&](size_t k) { return flag.is_set(k); }));
}

Aids summarize_aids(const LapTrace& trace) {
  return {
      .lockups = count_incidents(trace, "alerts.lockup"),
      .wheelspins = count_incidents(trace, "alerts.wheelspin"),
      .abs_s = time_active_s(trace, "flags.absActive"),
      .tc_s = time_active_s(trace, "flags.tcsActive"),
      .off_tracks = count_incidents(trace, "alerts.offTrackSurface"),
  };
}

Dynamics summarize_dynamics(const LapTrace& trace) {
  const std::optional<double> least_g = Column(trace, "motion.gLongitudinal").min();
  // Braking is negative longitudinal g, so the lowest reading is the hardest braking: -1.4 becomes
  // 1.4. A lap that never goes below zero gives 0, not a negative figure.
  return {
      .max_lateral_g = Column(trace, "motion.gLateral").max_abs(),
      .max_braking_g = least_g ? std::optional(std::max(0.0, -*least_g)) : std::nullopt,
      .max_steering_deg =
          scaled(Column(trace, "steering.wheelRotation").max_abs(), degrees_per_radian),
      .max_steering_pct = scaled(Column(trace, "inputs.steering").max_abs(), 100),
  };
}

std::optional<double> full_throttle_share_pct(const LapTrace& trace) {
  const Column throttle(trace, "inputs.throttle");
  if (!throttle.present()) {
    return std::nullopt;
  }
  // A NaN reading fails the comparison but its point still counts in the whole, unlike in
  // limiter_share_pct.
  const auto flat_out = [&](size_t k) { return throttle[k] >= full_throttle_pct; };
  return share_pct(count_points(0, trace.time.size(), flat_out), trace.time.size());
}

std::optional<double> coasting_share_pct(const LapTrace& trace) {
  const Column throttle(trace, "inputs.throttle");
  const Column brake(trace, "inputs.brake");
  if (!throttle.present() || !brake.present()) {
    return std::nullopt;
  }
  const auto coasting = [&](size_t k) {
    // The two pedals treat gaps differently: a point without a brake reading counts as brake
    // released, while a NaN throttle fails its comparison and is not coasting.
    return throttle[k] < pedal_applied_pct && brake.at(k).value_or(0) <= brake_released_pct;
  };
  return share_pct(count_points(0, trace.time.size(), coasting), trace.time.size());
}

bool visited_pit_lane(const LapTrace& trace) {
  const auto in_pit_lane = trace_channel(trace, "flags.inPitLane");
  // One point with the flag at exactly 1 is enough; a lap without the channel counts as not having
  // visited the pits.
  return in_pit_lane && std::ranges::find(*in_pit_lane, 1.0f) != in_pit_lane->end();
}

std::vector<std::string> carried_channels(const LapTrace& trace) {
  std::vector<std::string> names;
  for (const TraceChannel& channel : trace.channels) {
    if (channel.name != lap_distance_channel) {
      names.push_back(channel.name);
    }
  }
  return names;
}

}  // namespace

LapAnalysis analyze_lap(const LapTrace& trace, uint32_t lap, bool valid, double time_ms,
                        std::optional<double> fuel_used) {
  // The last distance reading serves as the lap's length, so a trace that breaks off early yields
  // a shorter lap.
  const double length_m = Column(trace, lap_distance_channel).last().value_or(0);
  // A NaN or infinite time becomes 0 here, before it reaches both the result and the splits.
  const double lap_time_ms = finite_or(time_ms, 0);
  // lap_id is left empty, as nothing passed in supplies it. The splits need the cleaned lap time,
  // not the raw argument.
  return {
      .lap_id = {},
      .lap = lap,
      .time_ms = lap_time_ms,
      .valid = valid,
      .length_m = length_m,
      .braking = find_braking_zones(trace, length_m),
      .wheels = summarize_wheels(trace),
      .engine = summarize_engine(trace),
      .aids = summarize_aids(trace),
      .dynamics = summarize_dynamics(trace),
      .full_throttle_pct = full_throttle_share_pct(trace),
      .coasting_pct = coasting_share_pct(trace),
      .fuel_used = if_finite(fuel_used.value_or(no_value)),
      .splits = lap_splits(trace, length_m, lap_time_ms),
      .channels = carried_channels(trace),
      .in_pit = visited_pit_lane(trace),
  };
}

}  // namespace corvane::analysis
