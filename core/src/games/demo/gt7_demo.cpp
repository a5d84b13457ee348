/*
 * Turns the state of the player's simulated car into GT7 packets. Each call of next_packet() steps
 * the race once, lets four writers fill a packet from the car's new state, then writes it to bytes
 * and parses them as the chosen variant; next_datagram() encrypts the result. The steering rate is
 * worked out after the writers, because it needs the angle that write_wheels() sets and the one
 * kept from the packet before.
 */
#include "games/demo/gt7_demo.h"

#include <cmath>
#include <numbers>

#include "base/numbers.h"

namespace corvane::games {
namespace {

using protocol::Gt7Flag;
using protocol::Gt7Packet;

constexpr int32_t demo_car_code = 3311;
constexpr double final_drive = 3.9;
constexpr double body_height_m = 0.065;
constexpr double wheel_lock_rad = 3.6;  // Of the steering wheel.
constexpr double steering_ratio = 14;
constexpr double banking_per_curvature_m = 1.5;
constexpr double start_of_day_ms = 14 * 3'600'000;

// Casts first, so that a mix of integers and doubles such as (0, yaw, 0) still deduces one
// std::array of floats.
template <typename... Numbers>
auto floats(Numbers... numbers) {
  return std::array{static_cast<float>(numbers)...};
}

float single(double value) {
  return static_cast<float>(value);
}

uint8_t pedal_byte(double share) {
  return saturate<uint8_t>(std::round(share * 255));
}

// CarState uses 0 for a time that does not exist yet, and the packet uses −1.
int32_t lap_time_or_unset(double time_ms) {
  return time_ms > 0 ? saturate<int32_t>(time_ms) : -1;
}

void write_motion(const CarState& car, Gt7Packet& packet) {
  const LinePoint& place = car.place;
  // A quaternion for a turn about the vertical axis holds the sine and cosine of half the angle.
  // Heading along −z gives yaw 0 and (0, 0, 0, 1); heading along −x gives a yaw of π/2 and about
  // (0, 0.707, 0, 0.707).
  const double half_yaw = std::atan2(-place.heading_x, -place.heading_z) / 2;
  packet.position_m = floats(place.x, place.y + body_height_m, place.z);
  packet.velocity_mps =
      floats(place.heading_x * car.speed_mps, car.climb_mps, place.heading_z * car.speed_mps);
  packet.rotation = floats(0, std::sin(half_yaw), 0, std::cos(half_yaw));
  packet.angular_velocity = floats(0, car.yaw_rate_rad_s, 0);
  packet.speed_mps = single(car.speed_mps);
  packet.body_height_m = single(body_height_m);
  packet.sway = single(car.lateral_mps2);
  packet.heave = single(car.vertical_mps2);
  packet.surge = single(car.longitudinal_mps2);

  // The normal leans back against the climb and sideways into the bend, and its y part brings the
  // length to 1. A gradient and a banking of 0.03 each give y = √(1 − 0.0018) ≈ 0.9991. The
  // squares of both must sum to at most 1, or the root is not a number.
  const double banking = place.curvature * banking_per_curvature_m;
  const double normal_x = -place.heading_x * place.gradient - place.heading_z * banking;
  const double normal_z = -place.heading_z * place.gradient + place.heading_x * banking;
  const double normal_y = std::sqrt(1 - normal_x * normal_x - normal_z * normal_z);
  packet.road_normal = floats(normal_x, normal_y, normal_z);
  // The plane's equation is normal · point + distance = 0, solved here with the point on the road,
  // not the raised body position.
  packet.road_distance_m = single(-(normal_x * place.x + normal_y * place.y + normal_z * place.z));
}

void write_wheels(const SimulatedCar& simulated, Gt7Packet& packet) {
  const CarState& car = simulated.state();
  for (size_t i = 0; i < car.wheels.size(); ++i) {
    const WheelState& wheel = car.wheels[i];
    packet.tyre_temp_c[i] = single(wheel.tyre_temp_c);
    packet.wheel_rotation[i] = single(-wheel.rotation_rad_s);
    packet.tyre_radius_m[i] = single(simulated.model().spec().tyre_radius_m);
    packet.suspension_m[i] = single(wheel.suspension_m);
    packet.torque_vector[i] = single(wheel.slip * 8);
    packet.surface[i] = wheel.surface == normalized::Surface::kerb ? 'C' : 'T';
  }
  // The wheel angles derive from this field, so it is set first. Steering of 0.5 to the right
  // gives −1.8 rad at the steering wheel and about −0.129 rad at the wheels.
  packet.steering_rad = single(-car.steering * wheel_lock_rad);
  packet.wheel_angle_rad.fill(single(packet.steering_rad / steering_ratio));
  packet.wheelbase_m = single(simulated.model().spec().wheelbase_m);
}

void write_powertrain(const SimulatedCar& simulated, Gt7Packet& packet) {
  const CarState& car = simulated.state();
  const CarSpec& spec = simulated.model().spec();
  packet.rpm = packet.gearbox_rpm = single(car.rpm);
  packet.fuel_level = single(car.fuel);
  packet.fuel_capacity = single(spec.tank);
  packet.oil_pressure_bar = single(car.oil_pressure_bar);
  packet.water_temp_c = single(car.water_temp_c);
  packet.oil_temp_c = single(car.oil_temp_c);
  // Boost counts from atmospheric pressure, so 1 is added: a boost of −0.5 becomes 0.5 bar.
  packet.manifold_bar = single(1 + car.boost_bar);
  packet.alert_rpm_min = saturate<uint16_t>(spec.shift_rpm * 0.9);
  packet.alert_rpm_max = saturate<uint16_t>(spec.shift_rpm);
  packet.max_speed_kmh = saturate<uint16_t>(spec.top_gear_mps * 3.6);
  // The suggested gear takes the high four bits and the current gear the low four: 3 suggested
  // while in 5 gives 0x35.
  packet.gears =
      static_cast<uint8_t>(simulated.suggested_gear().value_or(protocol::no_gear) << 4 | car.gear);
  packet.clutch_engagement = 1;

  // Speed of the tyre's rim if it turned at engine speed. Dividing by the road speed of a gear at
  // shift rpm leaves the whole reduction, and dividing by the final drive leaves the gearbox's
  // share. After the loop top_speed_ratio holds the ratio of the highest gear.
  const double rim_speed_mps = spec.shift_rpm * std::numbers::pi / 30 * spec.tyre_radius_m;
  for (int gear = 1; gear <= spec.gear_count; ++gear) {
    packet.top_speed_ratio = packet.gear_ratios.at(static_cast<size_t>(gear - 1)) =
        single(rim_speed_mps / simulated.model().gear_speed_mps(gear) / final_drive);
  }

  packet.throttle = pedal_byte(car.throttle);
  packet.brake = pedal_byte(car.brake);
  packet.throttle_filtered = pedal_byte(car.throttle * (car.traction_control_active ? 0.85 : 1));
  packet.brake_filtered = pedal_byte(car.brake * (car.abs_active ? 0.9 : 1));
  packet.set(Gt7Flag::in_gear, true);
  packet.set(Gt7Flag::has_turbo, true);
  packet.set(Gt7Flag::rev_limit_alert, car.rpm >= spec.shift_rpm * 0.975);
  packet.set(Gt7Flag::tcs_active, car.traction_control_active);
}

void write_event(const SimulatedCar& simulated, Gt7Packet& packet) {
  const CarState& car = simulated.state();
  packet.set(Gt7Flag::on_track, true);
  packet.car_code = demo_car_code;
  packet.category = {'G', 'R', '3', '\0'};
  packet.lap_count = saturate<int16_t>(car.lap);
  packet.total_laps = saturate<int16_t>(simulated.plan().laps);
  packet.best_lap_ms = lap_time_or_unset(car.best_lap_ms);
  packet.last_lap_ms = lap_time_or_unset(car.last_lap_ms);
  packet.lap_time_ms = lap_time_or_unset(car.lap_time_ms);
  // The car's clock starts at zero in each race, so the time of day goes back to 14:00 with a new
  // one.
  packet.time_of_day_ms = saturate<int32_t>(start_of_day_ms + car.time_ms);
  packet.grid_position = 6;
  packet.car_count = 12;
}

}  // namespace

// Only the lap count is set, so the rules keep their defaults: no rivals and no pit stop.
Gt7Demo::Gt7Demo(protocol::PacketVariant variant, int race_laps)
    : variant_(variant), race_(CarModel::gt(), {.laps = race_laps}) {}

Gt7Packet Gt7Demo::next_packet() {
  race_.step();
  Gt7Packet packet{.variant = protocol::PacketVariant::c};
  packet.packet_id = static_cast<int32_t>(++packets_made_);
  write_motion(race_.player().state(), packet);
  write_wheels(race_.player(), packet);
  write_powertrain(race_.player(), packet);
  write_event(race_.player(), packet);
  // Compares with the previous packet's angle, which is 0 before the first one, so steering_rad_
  // may only be updated afterwards.
  packet.steering_rate = single((packet.steering_rad - steering_rad_) / demo_step_s);
  steering_rad_ = packet.steering_rad;
  // Reading it back as the chosen variant leaves out the fields that this one lacks.
  return protocol::parse_packet(variant_, protocol::write_packet(packet).bytes()).value();
}

protocol::PacketBytes Gt7Demo::next_datagram() {
  const Gt7Packet packet = next_packet();
  // The seed depends on the packet's number alone, which keeps datagrams repeatable. The
  // multiplier is odd, so different 32-bit numbers give different seeds even though the product
  // wraps.
  const uint32_t seed = static_cast<uint32_t>(packet.packet_id) * 0x9E3779B9U;
  return protocol::encrypt(protocol::write_packet(packet), seed);
}

}  // namespace corvane::games
