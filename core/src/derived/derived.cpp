#include "derived/derived.h"

#include <algorithm>
#include <cmath>
#include <optional>

// An absent value is NaN, so most formulas need no test for it: it carries through to the result.
namespace corvane::derived {
namespace {

using normalized::flag_value;
using normalized::NormalizedFrame;
using normalized::wheel_count;

constexpr double min_slip_divisor_mps = 0.1;
constexpr double min_slip = -1;
constexpr double max_slip = 5;
constexpr double lockup_min_brake_pct = 10;
// Slower, the direction of travel is too unsteady to tell a turn.
constexpr double min_path_speed_mps = 3;
// Shorter than any game's step: datagrams that were queued and arrived together, timed by their
// arrival alone. A change of motion over such a step is no acceleration.
constexpr double min_timed_step_s = 0.004;
// More than any car pulls: a reset to the pits, not an acceleration.
constexpr double max_plausible_g = 20;
constexpr std::array<double, 4> smoothing_factors{1.0, 0.5, 0.25, 0.1};  // By `GSmoothing`.

enum class Powertrain : uint8_t { unknown, fuel_tank, no_fuel_tank };

// The means of a per-wheel channel over each end and side of the car.
struct Means {
  double front;
  double rear;
  double left;
  double right;
};

Means means_of(const NormalizedFrame& frame, size_t front_left) {
  const double fl = frame[front_left];
  const double fr = frame[front_left + 1];
  const double rl = frame[front_left + 2];
  const double rr = frame[front_left + 3];
  return {
      .front = (fl + fr) / 2, .rear = (rl + rr) / 2, .left = (fl + rl) / 2, .right = (fr + rr) / 2};
}

void derive_powertrain(NormalizedFrame& frame) {
  const double max_rpm = frame[slot::engine_alert_rpm_max];
  frame[slot::engine_rpm_ratio] = max_rpm > 0 ? frame[slot::engine_rpm] / max_rpm : no_value;

  const double capacity = frame[slot::fuel_capacity];
  const auto powertrain = capacity > 0 ? Powertrain::fuel_tank : Powertrain::no_fuel_tank;
  frame[slot::vehicle_powertrain_hint] =
      std::isnan(capacity) ? no_value : normalized::code_value(powertrain);
  if (capacity > 0) {
    frame[slot::fuel_percent] = frame[slot::fuel_level] / capacity * 100;
  }
}

double slip_ratio(double wheel_mps, double car_mps, double dead_zone_mps) {
  if (wheel_mps < dead_zone_mps && car_mps < dead_zone_mps) {
    return 0;
  }
  const double divisor = std::max({car_mps, dead_zone_mps, min_slip_divisor_mps});
  return std::clamp((wheel_mps - car_mps) / divisor, min_slip, max_slip);
}

// Only for games that give each wheel's rotation and radius. A game's own slip figures have a scale
// of their own, which the thresholds do not fit.
void derive_slip(NormalizedFrame& frame, const Settings& settings) {
  const double speed = frame[slot::vehicle_speed];
  if (std::isnan(frame[slot::wheels_fl_angular_velocity] + frame[slot::tyres_fl_radius] + speed)) {
    return;
  }
  bool spinning = false;
  bool locking = false;
  for (size_t wheel = 0; wheel < wheel_count; ++wheel) {
    const double tread_mps =
        frame[slot::wheels_fl_angular_velocity + wheel] * frame[slot::tyres_fl_radius + wheel];
    const double slip = slip_ratio(tread_mps, speed, settings.slip_dead_zone_ms);
    frame[slot::wheels_fl_linear_speed + wheel] = tread_mps;
    frame[slot::tyres_fl_slip + wheel] = slip;
    spinning = spinning || slip > settings.wheelspin_threshold;
    locking = locking || slip < settings.lockup_threshold;
  }
  const Means slip = means_of(frame, slot::tyres_fl_slip);
  frame[slot::tyres_slip_front_avg] = slip.front;
  frame[slot::tyres_slip_rear_avg] = slip.rear;
  frame[slot::tyres_slip_left_right_diff] = slip.left - slip.right;
  frame[slot::tyres_slip_avg] = (slip.front + slip.rear) / 2;
  frame[slot::alerts_wheelspin] = flag_value(spinning);
  frame[slot::alerts_lockup] = flag_value(locking && speed > settings.slip_dead_zone_ms &&
                                          frame[slot::inputs_brake] > lockup_min_brake_pct);
}

// In rad/s, positive to the right. The direction of travel, not the car's heading: in a slide the
// car rotates faster than its path turns, and only the path's turn makes a lateral force. In a
// steady corner the two are the same, and the car's own rotation stands in where the path's turn
// cannot be measured: at a crawl, whose direction is mostly noise, and over a step too short to be
// timed.
double turn_rate(const std::optional<DerivedState::Motion>& previous,
                 const DerivedState::Motion& now, double yaw_rate, double dt_s) {
  const bool path_known = previous && std::isfinite(previous->across_mps + previous->along_mps) &&
                          std::isfinite(now.across_mps + now.along_mps);
  if (!path_known || now.speed_mps < min_path_speed_mps || dt_s < min_timed_step_s) {
    return -yaw_rate;
  }
  const double cross = previous->across_mps * now.along_mps - previous->along_mps * now.across_mps;
  const double dot = previous->across_mps * now.across_mps + previous->along_mps * now.along_mps;
  return std::atan2(cross, dot) / dt_s;
}

// Lateral, longitudinal and vertical, in m/s². Over a step too short to be timed only the lateral
// has a stand-in; the others are not measured.
std::array<std::optional<double>, 3> accelerations(
    const std::optional<DerivedState::Motion>& previous, const DerivedState::Motion& now,
    double yaw_rate, double dt_s) {
  const double lateral = now.speed_mps * turn_rate(previous, now, yaw_rate, dt_s);
  if (dt_s < min_timed_step_s) {
    return {lateral, std::nullopt, std::nullopt};
  }
  const DerivedState::Motion& then = previous.value_or(now);
  return {lateral, (now.speed_mps - then.speed_mps) / dt_s,
          (now.climb_mps - then.climb_mps) / dt_s};
}

void derive_g_forces(DerivedState& state, NormalizedFrame& frame, GSmoothing smoothing,
                     double dt_s) {
  if (!std::isnan(frame[slot::motion_g_lateral])) {
    return;
  }
  const DerivedState::Motion motion{.speed_mps = frame[slot::vehicle_speed],
                                    .climb_mps = frame[slot::motion_velocity_y],
                                    .across_mps = frame[slot::motion_velocity_x],
                                    .along_mps = frame[slot::motion_velocity_z]};
  const auto measured =
      accelerations(state.previous_motion, motion, frame[slot::motion_angular_velocity_y], dt_s);
  state.previous_motion = motion;

  const double factor = smoothing_factors[static_cast<size_t>(smoothing)];
  for (size_t axis = 0; axis < measured.size(); ++axis) {
    if (!measured[axis]) {
      continue;
    }
    const double g = *measured[axis] / normalized::standard_gravity;
    double& smoothed = state.g_forces[axis];
    if (std::abs(g) > max_plausible_g) {
      continue;
    }
    smoothed = std::isnan(smoothed) ? g : smoothed + factor * (g - smoothed);
  }
  normalized::write_slots(frame, slot::motion_g_lateral, state.g_forces);
}

void derive_suspension(NormalizedFrame& frame) {
  const Means travel = means_of(frame, slot::suspension_fl_height);
  frame[slot::suspension_front_avg] = travel.front;
  frame[slot::suspension_rear_avg] = travel.rear;
  frame[slot::suspension_left_avg] = travel.left;
  frame[slot::suspension_right_avg] = travel.right;
  frame[slot::suspension_front_rear_diff] = travel.front - travel.rear;
  frame[slot::suspension_left_right_diff] = travel.left - travel.right;
}

// Splits the tilt of the road's normal into its parts along and across the car.
void derive_road(NormalizedFrame& frame) {
  const double x = frame[slot::motion_pitch];
  const double y = frame[slot::motion_yaw];
  const double z = frame[slot::motion_roll];
  const double w = frame[slot::motion_orientation_north];
  // The rotation applied to the car's nose, (0, 0, −1), seen from above.
  const double nose_x = -2 * (x * z + w * y);
  const double nose_z = 2 * (x * x + y * y) - 1;
  const double length = std::sqrt(nose_x * nose_x + nose_z * nose_z);

  const double normal_x = frame[slot::road_plane_x];
  const double normal_z = frame[slot::road_plane_z];
  frame[slot::road_banking] = std::asin((normal_z * nose_x - normal_x * nose_z) / length);
  frame[slot::road_inclination] = -std::asin((normal_x * nose_x + normal_z * nose_z) / length);
}

void derive_off_track(NormalizedFrame& frame) {
  const auto surfaces = std::span(frame).subspan(slot::surface_fl, wheel_count);
  const bool off_road = std::ranges::any_of(surfaces, [](double code) {
    return code >= normalized::code_value(normalized::Surface::dirt);
  });
  frame[slot::alerts_off_track_surface] = std::isnan(surfaces[0]) ? no_value : flag_value(off_road);
}

}  // namespace

void update(DerivedState& state, NormalizedFrame& frame, const Settings& settings, bool driving,
            double dt_s, double now_ms) {
  derive_powertrain(frame);
  derive_slip(frame, settings);
  derive_g_forces(state, frame, settings.g_smoothing, dt_s);
  derive_suspension(frame);
  derive_road(frame);
  derive_off_track(frame);
  if (driving) {
    state.pedals.record(frame, dt_s, now_ms);
  }
  state.pedals.write(frame);
}

}  // namespace corvane::derived
