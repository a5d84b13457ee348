#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/json/describe.h"
#include "protocol/packet.h"

namespace corvane::games {

// The game's own identification of the circuit.
struct TrackHint {
  std::string id;
  std::optional<std::string> name;

  bool operator==(const TrackHint&) const = default;
};
JSON_RECORD(TrackHint, (id, name))

// What session tracking needs of one sample, in the same terms for every game.
//
// At the line, `lap_count` rises no later than `current_lap_ms` resets, `lap_fraction` wraps on
// that very sample, and `last_lap_ms` changes with it or within two seconds.
struct SessionInput {
  bool on_track = false;
  bool paused = false;
  bool loading = false;
  int32_t lap_count = 0;  // The lap being driven, from 1; 0 or less while none is timed.
  int32_t total_laps = 0;
  int32_t last_lap_ms = 0;  // 0 or less for none.
  std::optional<double> current_lap_ms;
  int32_t car_code = 0;     // 0 for none. A change starts a new session.
  float fuel_level = 0;     // In the game's `FuelUnit`.
  float fuel_capacity = 0;  // 0 when the game tells nothing about fuel.
  float speed = 0;          // m/s.
  float rpm = 0;
  // −1 for reverse, 0 for neutral. Wider than a gear needs: older recordings hold it as an unsigned
  // byte, which reads as it was written.
  int16_t gear = 0;
  uint8_t throttle = 0;  // 0 to 255.
  uint8_t brake = 0;
  std::optional<std::array<float, 3>> position;
  std::array<float, 4> tyre_temp{};
  std::optional<double> lap_fraction;
  std::optional<double> game_delta_ms;  // Positive when slower.
  bool lap_invalid = false;
  std::optional<std::string> session_key;  // A change starts a new session on a new track.
  std::optional<uint64_t> timing_sample;   // Unchanged while no new timing has arrived.
  std::optional<double> timing_age_ms;
  bool prefer_lap_fraction = false;  // `lap_fraction` is fine enough to drive the delta.
  std::optional<std::pair<int32_t, double>> official_last_lap;  // Lap number and ms.
  bool official_lap_identity_required = false;  // Only `official_last_lap` may time a lap.
  bool wheel_frame = false;  // The wheels can be placed beside the car's heading.
  std::optional<float> body_slip_deg;
  std::optional<TrackHint> track_hint;

  bool operator==(const SessionInput&) const = default;
};
// The form in recordings.
JSON_RECORD(
    SessionInput,
    (on_track, paused, loading, lap_count, total_laps, last_lap_ms, current_lap_ms, car_code,
     fuel_level, fuel_capacity, speed, rpm, gear, throttle, brake, position, tyre_temp,
     lap_fraction, game_delta_ms, lap_invalid, session_key, timing_sample, timing_age_ms,
     prefer_lap_fraction, official_last_lap, official_lap_identity_required, wheel_frame,
     body_slip_deg, track_hint),
    snake_case, defaulted("*"),
    nan_when_null("fuel_level fuel_capacity speed rpm position tyre_temp official_last_lap"))

SessionInput session_input(const protocol::Gt7Packet& packet);

}  // namespace corvane::games
