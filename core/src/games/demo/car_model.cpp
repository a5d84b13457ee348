/*
 * Works out how a car laps the demo circuit at its best, from a handful of physical limits. The
 * constructor makes two tables with one entry per circuit point: the highest speed from which the
 * corners ahead can still be made, swept backwards, and the time since the start line, swept
 * forwards under those limits. `speed_limit_mps` and `time_to_ms` then just interpolate in them.
 * The two models are built on first use and shared.
 */
#include "games/demo/car_model.h"

#include <algorithm>
#include <cmath>

#include "games/demo/circuit.h"

namespace corvane::games {
namespace {

constexpr CarSpec gt_spec{.power_w_per_kg = 270,
                          .traction_mps2 = 8,
                          .braking_mps2 = 15,
                          .cornering_mps2 = 14.5,
                          .drag_per_m = 0.00055,
                          .gear_count = 6,
                          .first_gear_mps = 26,
                          .top_gear_mps = 70,
                          .idle_rpm = 1300,
                          .shift_rpm = 8500,
                          .tyre_radius_m = 0.345,
                          .wheelbase_m = 2.52,
                          .cold_pressure_kpa = 150,
                          .tank = 100,
                          .fuel_per_lap = 1.6};

constexpr CarSpec formula_spec{.power_w_per_kg = 720,
                               .traction_mps2 = 11,
                               .braking_mps2 = 30,
                               .cornering_mps2 = 18,
                               .drag_per_m = 0.0011,
                               .gear_count = 8,
                               .first_gear_mps = 26,
                               .top_gear_mps = 92,
                               .idle_rpm = 4000,
                               .shift_rpm = 12000,
                               .tyre_radius_m = 0.36,
                               .wheelbase_m = 3.6,
                               .cold_pressure_kpa = 132,
                               .tank = 110,
                               .fuel_per_lap = 0.9};

constexpr double rolling_resistance_mps2 = 0.3;
// What is planned for, which leaves some braking in hand for a lap driven harder.
constexpr double planned_braking_share = 0.85;
constexpr double pulling_rpm_share = 0.88;

// From v² = v0² + 2as: 20 m/s with 12.75 m/s² over 1 m gives 20.6 m/s. When slowing, the step must
// be short enough to keep the root's argument from going negative.
double speed_after(double speed_mps, double acceleration_mps2, double distance_m) {
  return std::sqrt(speed_mps * speed_mps + 2 * acceleration_mps2 * distance_m);
}

}  // namespace

const CarModel& CarModel::gt() {
  static const CarModel model(gt_spec);
  return model;
}

const CarModel& CarModel::formula() {
  static const CarModel model(formula_spec);
  return model;
}

CarModel::CarModel(const CarSpec& spec) : spec_(spec) {
  const std::vector<LinePoint>& points = Circuit::demo().points();
  const size_t last = points.size() - 1;
  const auto step_m = [&](size_t i) { return points[i + 1].distance_m - points[i].distance_m; };
  // Stands in for the cornering limit on straights, where a curvature near zero would give a huge
  // or infinite speed.
  const double out_of_reach_mps = 2 * spec.top_gear_mps;

  for (const LinePoint& point : points) {
    // From v² = a × r: the GT car takes a 60 m radius at √(14.5 × 60), about 29.5 m/s.
    speed_limits_mps_.push_back(
        std::min(std::sqrt(spec.cornering_mps2 / std::abs(point.curvature)), out_of_reach_mps));
  }
  // Each sweep runs for two laps, to carry its result across the start line.
  for (int lap = 0; lap < 2; ++lap) {
    // The last point is the first one again, so the limit found at the line starts the next sweep.
    // In the second lap, braking for the first corner can thus reach back before the line.
    speed_limits_mps_.back() = speed_limits_mps_.front();
    for (size_t i = last; i-- > 0;) {
      // Backwards, because the speed allowed here depends on the one allowed a step later.
      speed_limits_mps_[i] = std::min(
          speed_limits_mps_[i], speed_after(speed_limits_mps_[i + 1],
                                            spec.braking_mps2 * planned_braking_share, step_m(i)));
    }
  }
  // Just a guess to start from; the second lap begins with the speed at which the first one ended.
  double speed_mps = spec.first_gear_mps;
  for (int lap = 0; lap < 2; ++lap) {
    // Drops the first lap's times, so the table holds the flying lap alone.
    times_ms_.assign(1, 0);
    for (size_t i = 0; i < last; ++i) {
      times_ms_.push_back(times_ms_.back() + 1000 * step_m(i) / speed_mps);
      const double thrust_mps2 = full_throttle_mps2(speed_mps) - resistance_mps2(speed_mps);
      speed_mps =
          std::min(speed_after(speed_mps, thrust_mps2, step_m(i)), speed_limits_mps_[i + 1]);
    }
  }
}

double CarModel::full_throttle_mps2(double speed_mps) const {
  // Grip limits at low speed and power above it: the GT car changes over at 270 / 8, about 34 m/s.
  // The floor of 1 m/s avoids dividing by zero at a standstill.
  return std::min(spec_.traction_mps2, spec_.power_w_per_kg / std::max(speed_mps, 1.0));
}

double CarModel::resistance_mps2(double speed_mps) const {
  return rolling_resistance_mps2 + spec_.drag_per_m * speed_mps * speed_mps;
}

double CarModel::gear_speed_mps(int gear) const {
  // Gears are evenly spaced, 8.8 m/s apart in the GT car; the formula needs at least two of them.
  return std::lerp(spec_.first_gear_mps, spec_.top_gear_mps, (gear - 1.0) / (spec_.gear_count - 1));
}

int CarModel::gear_for(double speed_mps) const {
  int gear = 1;
  // At 25 m/s the GT car is past 0.88 × 26 = 22.9 but below 0.88 × 34.8 = 30.6, so it takes
  // second.
  while (gear < spec_.gear_count && speed_mps > gear_speed_mps(gear) * pulling_rpm_share) {
    ++gear;
  }
  return gear;
}

double CarModel::speed_limit_mps(double distance_m) const {
  return Circuit::demo().value_at(speed_limits_mps_, distance_m);
}

double CarModel::time_to_ms(double distance_m) const {
  const Circuit& circuit = Circuit::demo();
  // Whole laps at the full lap time, which is the table's last entry, plus the time within the
  // lap.
  return std::floor(distance_m / circuit.length_m()) * times_ms_.back() +
         circuit.value_at(times_ms_, distance_m);
}

}  // namespace corvane::games
