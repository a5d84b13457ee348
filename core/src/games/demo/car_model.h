#pragma once

#include <vector>

namespace corvane::games {

// What a simulated car is capable of. Forces are given per kilogram, as accelerations.
struct CarSpec {
  double power_w_per_kg;
  double traction_mps2;
  double braking_mps2;
  double cornering_mps2;
  double drag_per_m;  // Times the speed squared.
  int gear_count;
  double first_gear_mps;  // At the shift point.
  double top_gear_mps;
  double idle_rpm;
  double shift_rpm;
  double tyre_radius_m;
  double wheelbase_m;
  double cold_pressure_kpa;
  double tank;  // In the unit of `fuel_per_lap`.
  double fuel_per_lap;
};

// A kind of car, and how it laps the demo circuit when driven without fault.
class CarModel {
 public:
  static const CarModel& gt();
  static const CarModel& formula();

  const CarSpec& spec() const { return spec_; }

  double full_throttle_mps2(double speed_mps) const;
  double resistance_mps2(double speed_mps) const;

  // The speed at which a gear, counted from 1, reaches the shift point.
  double gear_speed_mps(int gear) const;
  // The lowest gear that pulls well at this speed.
  int gear_for(double speed_mps) const;

  // The fastest that this place can be passed with the corners ahead still made.
  double speed_limit_mps(double distance_m) const;

  // How long faultless driving takes from the start line to a distance of any number of laps.
  double time_to_ms(double distance_m) const;

 private:
  explicit CarModel(const CarSpec& spec);

  CarSpec spec_;
  std::vector<double> speed_limits_mps_;  // By point of the circuit, as is the next.
  std::vector<double> times_ms_;
};

}  // namespace corvane::games
