#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace corvane::analysis {

// One telemetry sample of a lap, at the game's own rate. A value the game does not give is NaN.
struct LapSample {
  // The game's own measure of how far round the lap the car is, 0..1, where it is to be trusted.
  std::optional<float> lap_fraction;
  float elapsed_ms = 0;
  float x = 0;
  float y = 0;
  float z = 0;
  float speed = 0;  // m/s
  float rpm = 0;
  float fuel = 0;
  std::array<float, 4> tyre_temp{};  // Front left, front right, rear left, rear right.
  float distance_m = 0;
  uint8_t off_track = 0;  // 1 or 0
  int8_t gear = 0;
  uint8_t throttle = 0;  // 0..255
  uint8_t brake = 0;     // 0..255

  bool operator==(const LapSample&) const = default;
};

}  // namespace corvane::analysis
