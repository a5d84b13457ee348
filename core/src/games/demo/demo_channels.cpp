/*
 * Turns the state of a simulated race into one frame of numeric channels for the player's car.
 * `demo_channels` starts from an empty frame and hands it through the write functions, which each
 * fill their own group of slots; what none of them writes stays absent. The numbers come from the
 * player's `CarState` and `CarSpec`, the race plan and the standings, beside fixed values such as
 * the weather. Several writes rely on related slots being neighbours, so the order of the slots
 * matters here.
 */
#include "games/demo/demo_channels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "games/sample.h"

namespace corvane::games {
namespace {

using normalized::flag_value;
using normalized::NormalizedFrame;
using normalized::standard_gravity;
using normalized::write_slots;

constexpr double race_time_limit_ms = 2 * 3'600'000;
// Also the spotter's reach: cars less than this far apart along the track count as side by side.
constexpr double car_length_m = 4.6;

// The codes of `race.carLeftRight` and `hybrid.ersMode` that the demo uses.
enum class Spotter : uint8_t { clear = 1, left, right, both };
enum class ErsMode : uint8_t { medium = 1, overtake = 3 };

void write_motion(const CarState& car, NormalizedFrame& frame) {
  const LinePoint& place = car.place;
  write_slots(frame, slot::motion_position_x, std::array{place.x, place.y, place.z});
  // The heading is a unit vector in the ground plane, so scaling it by the speed gives the two
  // horizontal parts; the climb rate is the vertical one.
  write_slots(
      frame, slot::motion_velocity_x,
      std::array{place.heading_x * car.speed_mps, car.climb_mps, place.heading_z * car.speed_mps});
  write_slots(frame, slot::motion_angular_velocity_x, std::array{0.0, car.yaw_rate_rad_s, 0.0});
  write_slots(frame, slot::motion_g_lateral,
              std::array{car.lateral_mps2, car.longitudinal_mps2, car.vertical_mps2},
              1 / standard_gravity);
  frame[slot::vehicle_speed] = car.speed_mps;
}

void write_controls(const CarState& car, NormalizedFrame& frame) {
  frame[slot::inputs_throttle] = car.throttle * 100;
  frame[slot::inputs_brake] = car.brake * 100;
  frame[slot::inputs_clutch] = car.speed_mps < 2 ? 100 : 0;
  frame[slot::inputs_steering] = car.steering;
  write_gear(frame, car.gear);
  frame[slot::flags_on_track] = 1;
  frame[slot::flags_handbrake] = 0;
  frame[slot::flags_tcs_active] = flag_value(car.traction_control_active);
  frame[slot::flags_abs_active] = flag_value(car.abs_active);
  frame[slot::flags_in_pit_lane] = frame[slot::flags_pit_limiter] = flag_value(car.in_pit_lane);
  // The same bias as `brakeBias` in `demo_setup`, so the two must change together.
  frame[slot::car_brake_bias] = 56;
  frame[slot::car_tc_level] = 2;
  frame[slot::car_abs_level] = 1;
  frame[slot::car_engine_map] = 1;
}

void write_engine(const CarState& car, const CarSpec& spec, NormalizedFrame& frame) {
  const double rev_share = car.rpm / spec.shift_rpm;
  frame[slot::engine_rpm] = car.rpm;
  frame[slot::engine_alert_rpm_max] = spec.shift_rpm;
  // The lights run from 0 at 85% of the shift speed to 100 at 99%: at 92% the share is 0.07 /
  // 0.14, which gives 50.
  frame[slot::engine_rev_lights] =
      std::round(std::clamp((rev_share - 0.85) / 0.14, 0.0, 1.0) * 100);
  frame[slot::flags_rev_limit_alert] = flag_value(rev_share >= 0.975);
  frame[slot::engine_boost] = car.boost_bar;
  frame[slot::engine_oil_pressure] = car.oil_pressure_bar;
  frame[slot::engine_oil_temp] = car.oil_temp_c;
  frame[slot::engine_water_temp] = car.water_temp_c;

  // The battery drains down the start straight and is charged again over the rest of the lap.
  const bool on_straight = car.lap_fraction > 0.9 || car.lap_fraction < 0.12;
  const bool drs_allowed = on_straight && car.lap >= 2 && !car.in_pit_lane;
  // The sine's period is one lap, so nothing jumps at the line: the charge is 62 there, 38 after a
  // quarter of the lap and 86 after three quarters.
  frame[slot::hybrid_ers_store] = frame[slot::hybrid_battery] =
      62 - 24 * std::sin(2 * std::numbers::pi * car.lap_fraction);
  frame[slot::hybrid_ers_mode] =
      normalized::code_value(drs_allowed ? ErsMode::overtake : ErsMode::medium);
  frame[slot::flags_drs_allowed] = flag_value(drs_allowed);
  frame[slot::flags_drs_active] = flag_value(drs_allowed && car.throttle > 0.9);

  // Zero reports an undamaged part, where an unwritten slot would be absent. The loop needs these
  // slots to be consecutive.
  for (size_t part = slot::damage_front_wing_left; part <= slot::damage_sidepod; ++part) {
    frame[part] = 0;
  }
  // Whole-number division adds a point every three laps here and every four below: in lap 8 the
  // engine is at 4 + 2 = 6 and the gearbox at 2 + 2 = 4.
  frame[slot::damage_engine_wear] = std::min(4 + car.lap / 3, 100);
  frame[slot::damage_gearbox_wear] = std::min(2 + car.lap / 4, 100);
}

// Wheel `i` goes `i` slots after the front left one, so the car's wheels must be in the frame's
// order. The temperatures across the tread take three slots a wheel: the third wheel's begin 6
// after the first's.
void write_wheels(const CarState& car, const CarSpec& spec, NormalizedFrame& frame) {
  for (size_t i = 0; i < car.wheels.size(); ++i) {
    const WheelState& wheel = car.wheels[i];
    const double temp_c = wheel.tyre_temp_c;
    frame[slot::tyres_fl_temperature + i] = temp_c;
    // Camber works the inner edge hardest.
    write_slots(frame, slot::tyres_fl_temp_inner + 3 * i,
                std::array{temp_c + 4, temp_c, temp_c - 4});
    frame[slot::tyres_fl_pressure + i] = wheel.pressure_kpa;
    frame[slot::tyres_fl_wear + i] = wheel.wear_pct;
    frame[slot::tyres_fl_radius + i] = spec.tyre_radius_m;
    frame[slot::tyres_fl_slip + i] = wheel.slip;
    frame[slot::wheels_fl_angular_velocity + i] = wheel.rotation_rad_s;
    frame[slot::wheels_fl_linear_speed + i] = wheel.rotation_rad_s * spec.tyre_radius_m;
    frame[slot::suspension_fl_height + i] = wheel.suspension_m;
    frame[slot::brakes_fl_temperature + i] = wheel.brake_temp_c;
    frame[slot::surface_fl + i] = normalized::code_value(wheel.surface);
  }
}

void write_laps(const SimulatedCar& simulated, NormalizedFrame& frame) {
  const CarState& car = simulated.state();
  const CarModel& model = simulated.model();
  frame[slot::timing_lap_count] = car.lap;
  frame[slot::timing_total_laps] = simulated.plan().laps;
  frame[slot::timing_current_lap_time_game] = std::floor(car.lap_time_ms);
  frame[slot::timing_last_lap] = normalized::lap_time_or_absent(car.last_lap_ms);
  frame[slot::timing_best_lap] = normalized::lap_time_or_absent(car.best_lap_ms);
  frame[slot::timing_lap_progress] = car.lap_fraction;
  frame[slot::session_time_remaining] = std::max(race_time_limit_ms - std::round(car.time_ms), 0.0);

  // The game's own delta: against a faultless lap stretched to the best time.
  const double ideal_share =
      model.time_to_ms(car.place.distance_m) / model.time_to_ms(Circuit::demo().length_m());
  // With a best lap of 57,000 ms, half of the ideal time covered and 29,000 ms on the clock, the
  // delta is 500 ms and the estimate 57,500 ms. An absent best lap is not finite, so both results
  // are then absent too.
  frame[slot::delta_game] = car.lap_time_ms - frame[slot::timing_best_lap] * ideal_share;
  frame[slot::timing_estimated_lap_game] = frame[slot::timing_best_lap] + frame[slot::delta_game];

  const double laps_of_fuel = car.fuel / simulated.fuel_per_lap();
  const double laps_to_go = simulated.plan().laps - car.distance_m / Circuit::demo().length_m();
  frame[slot::fuel_level] = car.fuel;
  frame[slot::fuel_capacity] = model.spec().tank;
  frame[slot::fuel_percent] = car.fuel / model.spec().tank * 100;
  frame[slot::fuel_per_lap_game] = simulated.fuel_per_lap();
  frame[slot::fuel_laps_remaining_game] = laps_of_fuel;
  // Past the finish the laps to go turn negative; held at 0, they do not inflate the surplus.
  frame[slot::fuel_surplus_laps] = laps_of_fuel - std::max(laps_to_go, 0.0);
}

// A car in the pit lane is not beside one on the track, even at the same distance. The side is the
// sign of the car's line offset, and an offset of 0 counts for neither.
Spotter spotter_call(const SimulatedRace& race) {
  const SimulatedCar& player = race.player();
  bool left = false;
  bool right = false;
  for (const SimulatedCar& car : race.cars()) {
    if (std::abs(car.state().distance_m - player.state().distance_m) < car_length_m &&
        car.state().in_pit_lane == player.state().in_pit_lane) {
      left = left || car.plan().line_offset_m < 0;
      right = right || car.plan().line_offset_m > 0;
    }
  }
  if (left) {
    return right ? Spotter::both : Spotter::left;
  }
  return right ? Spotter::right : Spotter::clear;
}

// `standings` must contain the player's entry, as the position is read straight from it.
void write_race(const SimulatedRace& race, std::span<const CarStanding> standings,
                NormalizedFrame& frame) {
  const auto own = std::ranges::find_if(standings, &CarStanding::player);
  frame[slot::race_position] = frame[slot::race_class_position] = own->position;
  frame[slot::race_car_count] = static_cast<double>(standings.size());
  frame[slot::race_car_left_right] = normalized::code_value(spotter_call(race));
  write_gaps(standings, frame);
  frame[slot::session_flag] = normalized::code_value(race.flag());
}

// `F1Stream::add_session` reads the three rain slots as a row, for now, 10 and 30 minutes ahead.
void write_weather(NormalizedFrame& frame) {
  frame[slot::session_air_temperature] = 23;
  frame[slot::session_track_temperature] = 31;
  frame[slot::weather_rain] = 0;
  frame[slot::weather_rain_in10] = 10;
  frame[slot::weather_rain_in30] = 35;
  frame[slot::weather_track_wetness] = 0;
}

}  // namespace

// `standings` must come from the same step of the race as `race` itself.
NormalizedFrame demo_channels(const SimulatedRace& race, std::span<const CarStanding> standings) {
  const SimulatedCar& player = race.player();
  const CarState& car = player.state();
  NormalizedFrame frame = normalized::empty_frame();
  write_motion(car, frame);
  write_controls(car, frame);
  write_engine(car, player.model().spec(), frame);
  write_wheels(car, player.model().spec(), frame);
  write_laps(player, frame);
  write_race(race, standings, frame);
  write_weather(frame);
  // Without a suggestion the slot is left absent.
  if (const auto gear = player.suggested_gear()) {
    frame[slot::transmission_suggested_gear] = *gear;
  }
  return frame;
}

}  // namespace corvane::games
