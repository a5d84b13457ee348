/*
 * Simulates one car in fixed steps of a sixtieth of a second. In each step the driver looks ahead
 * for a target speed and works the pedals, the pedals and resistance change the speed and the
 * distance, and place, timing, pit stop, engine and wheels follow from those. The order in step()
 * matters, since the later stages read the speed and accelerations that move() has just stored.
 * The driver's variation comes from sines of the distance, not from random numbers, so equal plans
 * give equal races.
 */
#include "games/demo/simulated_car.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace corvane::games {
namespace {

constexpr double rolling_start_mps = 36;
constexpr double look_ahead_s = 0.3;
constexpr double suggestion_ahead_m = 80;
constexpr double full_lock_rad = 0.26;
constexpr double cool_down_ms = 10'000;

// The pit lane runs to the left of the start straight; distances count from the line.
constexpr double pit_entry_m = -120;
constexpr double pit_box_m = 50;
constexpr double pit_exit_m = 150;
constexpr double pit_slip_road_m = 70;
constexpr double pit_offset_m = -13;
constexpr double pit_limit_mps = 80 / 3.6;
constexpr double pit_braking_mps2 = 8;
constexpr double pit_stop_s = 4;

// One step of a value that follows its target with a lag.
void follow(double& value, double target, double lag_s) {
  // Closes the same share of the gap in each step: with a lag of 0.25 s, one fifteenth. The lag
  // must not be shorter than a step, or the value overshoots its target.
  value += (target - value) * demo_step_s / lag_s;
}

// One step of a pedal, which a foot moves only so fast.
void press(double& pedal, double wanted, double press_per_s, double release_per_s) {
  // The inner clamp keeps the wish within 0 to 1 and the outer one limits the change per step. At
  // 2.5 per second a throttle goes from 0 to 1 in 24 steps, or 0.4 s; at 12 per second it is
  // released in 5.
  pedal = std::clamp(std::clamp(wanted, 0.0, 1.0), pedal - release_per_s * demo_step_s,
                     pedal + press_per_s * demo_step_s);
}

// The highest speed now from which steady pit braking still gets down to `speed_mps` within
// `in_m`, from v² = u² + 2as. To stop in 50 m that is √800 ≈ 28.3 m/s. Once the point is passed,
// it is `speed_mps` itself.
double speed_to_reach(double speed_mps, double in_m) {
  return std::sqrt(speed_mps * speed_mps + 2 * pit_braking_mps2 * std::max(in_m, 0.0));
}

// 0 on the track, 1 in the pit lane, and an S-curve on the slip roads.
double pit_lane_share(double from_line_m) {
  // Positive on the slip roads and beyond, zero or negative along the lane. At 155 m before the
  // line it is 35, so the share is 0.5. A car without a stop passes −infinity and gets 0.
  const double outside_m = std::max(pit_entry_m - from_line_m, from_line_m - pit_exit_m);
  const double share = std::clamp(1 - outside_m / pit_slip_road_m, 0.0, 1.0);
  return share * share * (3 - 2 * share);
}

}  // namespace

// Keeps the model's address, so the model must outlive the car.
SimulatedCar::SimulatedCar(const CarModel& model, RacePlan plan) : model_(&model), plan_(plan) {
  state_.distance_m = plan.start_m;
  state_.speed_mps = rolling_start_mps;
  // Without the matching climb rate, the first step would show a sudden vertical jolt on a slope.
  state_.climb_mps = rolling_start_mps * Circuit::demo().at(plan.start_m).gradient;
  state_.gear = model.gear_for(rolling_start_mps);
  state_.fuel = fuel_per_lap() * (plan.laps + 2);
}

std::optional<int> SimulatedCar::suggested_gear() const {
  // Asks which gear suits the cornering speed further on, and answers only when it is lower than
  // the current one.
  const int gear =
      model_->gear_for(model_->speed_limit_mps(state_.distance_m + suggestion_ahead_m));
  return gear < state_.gear ? std::optional(gear) : std::nullopt;
}

double SimulatedCar::fuel_per_lap() const {
  // The start fuel is this times two laps more than the race, so the cap makes it fit the tank.
  // With a tank of 100 and 20 laps the cap is 100 / 22 ≈ 4.55 a lap.
  return std::min(model_->spec().fuel_per_lap, model_->spec().tank / (plan_.laps + 2));
}

bool SimulatedCar::race_over() const {
  // The lap time restarts at the line, so after the finish it tells how long ago the flag fell.
  return finished() && state_.lap_time_ms >= cool_down_ms;
}

void SimulatedCar::step() {
  work_pedals();
  move();
  serve_pit_stop();
  run_engine();
  for (size_t index = 0; index < state_.wheels.size(); ++index) {
    roll_wheel(index);
  }
  // Both wheels of an axle have the same slip, so one of each is enough. The wheels must have been
  // rolled first. On a straight the ABS comes in above about 93% brake.
  state_.traction_control_active = state_.wheels.back().slip > 0.07;
  state_.abs_active = state_.wheels.front().slip < -0.07;
}

double SimulatedCar::from_pit_line_m(double distance_m) const {
  // Distance from the line that ends the pit lap, negative before it. Without a stop, −infinity
  // puts the lane out of reach: its speed limits become infinite and its share 0.
  return plan_.pit_lap ? distance_m - *plan_.pit_lap * Circuit::demo().length_m() : -infinity;
}

double SimulatedCar::target_speed_mps(double distance_m) const {
  // The waves fit no whole number of times into a lap, so no two laps are alike.
  const double phase = plan_.start_m;
  const double form =
      0.012 * std::sin(distance_m / 131 + phase) + 0.011 * std::sin(distance_m / 1490 + 2 * phase);
  // Wear costs pace: front tyres at 50% take 0.03 off the share of the cornering speed.
  const double worn = 0.0006 * state_.wheels.front().wear_pct;
  const double racing_mps = model_->speed_limit_mps(distance_m) * (plan_.pace + form - worn);

  const double from_line_m = from_pit_line_m(distance_m);
  if (from_line_m > pit_exit_m) {
    return racing_mps;
  }
  const double lane_mps = speed_to_reach(pit_limit_mps, pit_entry_m - from_line_m);
  // Falls to exactly 0 at the box, which work_pedals() takes as the order to stop. Once the stop
  // is served the limit is gone and the car drives off.
  const double box_mps =
      state_.pit_stops == 0 ? speed_to_reach(0, pit_box_m - from_line_m) : infinity;
  return std::min({racing_mps, lane_mps, box_mps});
}

void SimulatedCar::work_pedals() {
  const double speed = state_.speed_mps;
  const double target_mps = target_speed_mps(state_.distance_m + speed * look_ahead_s);
  // The acceleration that would close the gap in the look-ahead time, plus what it takes to hold
  // the speed against resistance. A positive result asks for throttle, a negative one for brake.
  const double wanted_mps2 = (target_mps - speed) / look_ahead_s + model_->resistance_mps2(speed);
  // Near the box the wish alone would fade along with the speed, so the brake is pressed fully to
  // reach a real standstill.
  const bool stopping = target_mps == 0;
  press(state_.throttle, stopping ? 0 : wanted_mps2 / model_->full_throttle_mps2(speed), 2.5, 12);
  press(state_.brake, stopping ? 1 : -wanted_mps2 / model_->spec().braking_mps2, 9, 3);
}

void SimulatedCar::move() {
  const Circuit& circuit = Circuit::demo();
  const double before_mps = state_.speed_mps;
  const double push_mps2 = state_.throttle * model_->full_throttle_mps2(before_mps) -
                           state_.brake * model_->spec().braking_mps2 -
                           model_->resistance_mps2(before_mps);
  // The floor stops the brake from driving the car backwards and yields the exact 0 that
  // serve_pit_stop() waits for.
  const double speed = std::max(before_mps + push_mps2 * demo_step_s, 0.0);
  state_.speed_mps = speed;
  state_.distance_m += speed * demo_step_s;
  state_.time_ms += demo_step_s * 1000;

  LinePoint& place = state_.place = circuit.at(state_.distance_m);
  const double pit_share = pit_lane_share(from_pit_line_m(state_.distance_m));
  // Blends from the car's own line, which wanders by up to 0.6 m, to the lane 13 m to the left.
  const double offset_m = std::lerp(plan_.line_offset_m + 0.6 * std::sin(state_.distance_m / 83),
                                    pit_offset_m, pit_share);
  place.x -= place.heading_z * offset_m;
  place.z += place.heading_x * offset_m;
  // The share is exactly 1 only between the lane's entry and exit, so the slip roads do not count.
  state_.in_pit_lane = pit_share == 1;

  state_.longitudinal_mps2 = (speed - before_mps) / demo_step_s;
  state_.lateral_mps2 = speed * speed * place.curvature;
  // Needs the climb rate of the step before, so this comes ahead of the line that replaces it.
  follow(state_.vertical_mps2, (speed * place.gradient - state_.climb_mps) / demo_step_s, 0.1);
  state_.climb_mps = speed * place.gradient;
  state_.yaw_rate_rad_s = -speed * place.curvature;
  const double understeer_rad = 0.003 * state_.lateral_mps2;
  // The angle that the bend's geometry asks for, plus understeer that grows with lateral
  // acceleration, as a share of full lock. A wheelbase of 2.6 m, a curvature of 0.02 and 18 m/s²
  // give (0.052 + 0.054) / 0.26 ≈ 0.41.
  state_.steering = (model_->spec().wheelbase_m * place.curvature + understeer_rad) / full_lock_rad;

  state_.lap_fraction = place.distance_m / circuit.length_m();
  state_.lap_time_ms += state_.lap > 0 ? demo_step_s * 1000 : 0;
  // Lap n ends at n circuit lengths, and lap 0 at the line itself.
  if (const double past_m = state_.distance_m - state_.lap * circuit.length_m(); past_m > 0) {
    cross_line(past_m);
  }
}

void SimulatedCar::cross_line(double overshoot_m) {
  // The line was crossed within the step, so the time since then moves from the old lap to the new
  // one. At 50 m/s, 0.5 m past the line is 10 ms. The speed cannot be 0 here, as the car has just
  // moved over the line.
  const double since_line_ms = 1000 * overshoot_m / state_.speed_mps;
  if (state_.lap > 0) {
    state_.last_lap_ms = std::round(state_.lap_time_ms - since_line_ms);
    if (state_.best_lap_ms == 0 || state_.last_lap_ms < state_.best_lap_ms) {
      state_.best_lap_ms = state_.last_lap_ms;
    }
    ++state_.tyre_age_laps;
  }
  state_.lap_time_ms = since_line_ms;
  ++state_.lap;
}

void SimulatedCar::serve_pit_stop() {
  if (state_.pit_stops > 0 || !state_.in_pit_lane || state_.speed_mps > 0) {
    return;
  }
  stationary_s_ += demo_step_s;
  if (stationary_s_ >= pit_stop_s) {
    ++state_.pit_stops;
    state_.tyre_age_laps = 0;
    for (WheelState& wheel : state_.wheels) {
      // New tyres start from the defaults, but the brakes are not changed and keep their
      // temperature. roll_wheel() fills in the rest in the same step.
      wheel = {.brake_temp_c = wheel.brake_temp_c};
    }
  }
}

void SimulatedCar::run_engine() {
  const CarSpec& spec = model_->spec();
  const double speed = state_.speed_mps;
  // Shifts up just before the gear's top speed and moves by at most one gear per step, so a long
  // drop passes through the gears in turn.
  if (speed >= model_->gear_speed_mps(state_.gear) * 0.99 && state_.gear < spec.gear_count) {
    ++state_.gear;
  } else if (model_->gear_for(speed) < state_.gear) {
    --state_.gear;
  }
  state_.rpm =
      std::max(spec.idle_rpm, spec.shift_rpm * speed / model_->gear_speed_mps(state_.gear));

  // Averages 1 over a lap of about a minute.
  const double load = 0.2 + 1.5 * state_.throttle;
  // A load of 1, at about 53% throttle, burns one lap's fuel in 60 s.
  state_.fuel = std::max(state_.fuel - fuel_per_lap() / 60 * load * demo_step_s, 0.0);
  follow(state_.boost_bar, 1.6 * state_.throttle - 0.5, 0.25);
  follow(state_.water_temp_c, 80 + 12 * state_.throttle, 25);
  follow(state_.oil_temp_c, 94 + 18 * state_.throttle, 40);
  state_.oil_pressure_bar = 2 + 4.5 * state_.rpm / spec.shift_rpm;
}

void SimulatedCar::roll_wheel(size_t index) {
  const CarSpec& spec = model_->spec();
  WheelState& wheel = state_.wheels[index];
  const bool front = index < 2;
  const double side = index % 2 == 0 ? 1 : -1;  // The left wheels carry a right-hand bend.
  const double speed = state_.speed_mps;
  // Signed share of the cornering grip in use; times `side` it is positive on the outer, loaded
  // wheels.
  const double cornering = state_.lateral_mps2 / spec.cornering_mps2;
  const double dive = -state_.longitudinal_mps2 / spec.braking_mps2 * (front ? 1 : -1);
  const double drive =
      front ? 0 : state_.throttle * model_->full_throttle_mps2(speed) / spec.traction_mps2;
  const double braking = state_.brake * (front ? 1 : 0.65);

  // Puts the inner wheels on the kerb in bends tighter than a 65 m radius. At a curvature of 0.02
  // to the right, the right wheels give −0.02, which is below −0.0154.
  const bool on_kerb = state_.place.curvature * side < -1.0 / 65;
  wheel.surface = on_kerb ? normalized::Surface::kerb : normalized::Surface::tarmac;
  wheel.slip = (0.055 * drive - 0.075 * braking) * (1 + 0.8 * std::abs(cornering));
  wheel.rotation_rad_s = speed * (1 + wheel.slip) / spec.tyre_radius_m;

  // The wheel's index shifts the wave, so the four wheels do not bob in unison.
  const double bump_m =
      (on_kerb ? 0.004 : 0.0006) * std::sin(state_.distance_m * 1.3 + static_cast<double>(index));
  const double downforce_m = 0.012 * std::pow(speed / spec.top_gear_mps, 2);
  wheel.suspension_m = 0.07 + 0.014 * cornering * side + 0.012 * dive + downforce_m + bump_m;

  // The outer tyre works at 1.3 times the cornering share and the inner at 0.7. At a share of 0.5
  // without pedals that is 0.65 and 0.35, which aim for 88.7 and 77.3 degrees.
  const double work = std::abs(cornering) * (1 + 0.3 * std::copysign(1.0, cornering * side)) +
                      0.7 * braking + 0.3 * drive;
  follow(wheel.tyre_temp_c, 64 + 38 * work, 14);
  follow(wheel.brake_temp_c, 220 + 2600 * braking * speed / spec.top_gear_mps, 5);
  wheel.pressure_kpa = spec.cold_pressure_kpa + 0.52 * (wheel.tyre_temp_c - 20);
  // Wear grows with distance: work of 0.5 over 1000 m adds 0.5%.
  wheel.wear_pct = std::min(wheel.wear_pct + 0.001 * work * speed * demo_step_s, 100.0);
}

}  // namespace corvane::games
