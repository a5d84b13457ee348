#pragma once

#include <array>
#include <optional>

#include "games/demo/car_model.h"
#include "games/demo/circuit.h"
#include "normalized/frame.h"

namespace corvane::games {

inline constexpr double demo_step_s = 1.0 / 60;
inline constexpr int default_race_laps = 20;

// One driver's race.
struct RacePlan {
  int laps = default_race_laps;
  double start_m = -90;        // The race begins rolling, this far from the line.
  double pace = 1;             // Share of the model's cornering speeds.
  double line_offset_m = 0;    // To the right of the racing line.
  std::optional<int> pit_lap;  // Changes tyres at the end of this lap.
};

struct WheelState {
  double slip = 0;
  double rotation_rad_s = 0;
  double suspension_m = 0;
  double tyre_temp_c = 62;
  double pressure_kpa = 0;
  double wear_pct = 0;
  double brake_temp_c = 200;
  normalized::Surface surface = normalized::Surface::tarmac;
};

struct CarState {
  double time_ms = 0;
  double distance_m = 0;  // From the start line, over all laps.
  LinePoint place;        // Of the car itself, beside the racing line.
  double speed_mps = 0;
  double longitudinal_mps2 = 0;
  double lateral_mps2 = 0;  // Positive in a right-hand bend.
  double vertical_mps2 = 0;
  double climb_mps = 0;
  double yaw_rate_rad_s = 0;  // Positive in a left-hand bend.

  double throttle = 0;  // 0 to 1, as is the brake.
  double brake = 0;
  double steering = 0;  // −1 left to 1 right.
  int gear = 1;
  double rpm = 0;
  bool traction_control_active = false;
  bool abs_active = false;

  double fuel = 0;
  double boost_bar = 0;
  double water_temp_c = 80;
  double oil_temp_c = 92;
  double oil_pressure_bar = 0;
  std::array<WheelState, normalized::wheel_count> wheels;

  int lap = 0;  // 0 until the line is first crossed.
  double lap_fraction = 0;
  double lap_time_ms = 0;
  double last_lap_ms = 0;  // 0 for none, as is the best.
  double best_lap_ms = 0;
  bool in_pit_lane = false;
  int pit_stops = 0;
  int tyre_age_laps = 0;
};

// A point mass driven round the demo circuit by a driver whose pace wanders a little.
class SimulatedCar {
 public:
  SimulatedCar(const CarModel& model, RacePlan plan);

  // Advances by `demo_step_s`.
  void step();

  const CarState& state() const { return state_; }
  const CarModel& model() const { return *model_; }
  const RacePlan& plan() const { return plan_; }

  // Only ahead of a corner that needs a lower gear.
  std::optional<int> suggested_gear() const;

  double fuel_per_lap() const;
  bool finished() const { return state_.lap > plan_.laps; }
  // The flag has fallen long enough ago for the next race to begin.
  bool race_over() const;

 private:
  double from_pit_line_m(double distance_m) const;
  double target_speed_mps(double distance_m) const;
  void work_pedals();
  void move();
  void cross_line(double overshoot_m);
  void serve_pit_stop();
  void run_engine();
  void roll_wheel(size_t index);

  const CarModel* model_;
  RacePlan plan_;
  CarState state_;
  double stationary_s_ = 0;
};

}  // namespace corvane::games
