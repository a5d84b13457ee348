/*
 * Translates one packet into the terms that session tracking shares between games, keeping no
 * state between calls. A negative lap clock and a position that is not finite stay unset.
 */
#include "games/session_input.h"

#include <algorithm>
#include <cmath>

namespace corvane::games {

SessionInput session_input(const protocol::Gt7Packet& packet) {
  using protocol::Gt7Flag;
  SessionInput input;
  input.on_track = packet.has(Gt7Flag::on_track);
  input.paused = packet.has(Gt7Flag::paused);
  input.loading = packet.has(Gt7Flag::loading);
  input.lap_count = packet.lap_count;
  input.total_laps = packet.total_laps;
  input.last_lap_ms = packet.last_lap_ms;
  if (packet.lap_time_ms >= 0) {
    input.current_lap_ms = packet.lap_time_ms;
  }
  input.car_code = packet.car_code;
  input.fuel_level = packet.fuel_level;
  input.fuel_capacity = packet.fuel_capacity;
  input.speed = std::isfinite(packet.speed_mps) ? std::abs(packet.speed_mps) : 0;
  input.rpm = packet.rpm;
  // Gear 0 covers both reverse and neutral, and only in_neutral() tells them apart: 0 outside
  // neutral becomes −1, 0 in neutral stays 0.
  const bool reverse = packet.gear() == 0 && !packet.in_neutral();
  input.gear = reverse ? int16_t{-1} : int16_t{packet.gear()};
  input.throttle = packet.throttle;
  input.brake = packet.brake;
  // One bad coordinate discards all three.
  if (std::ranges::all_of(packet.position_m, [](float value) { return std::isfinite(value); })) {
    input.position = packet.position_m;
  }
  input.tyre_temp = packet.tyre_temp_c;
  input.wheel_frame = true;
  return input;
}

}  // namespace corvane::games
