#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "base/numbers.h"
#include "normalized/slots.h"

namespace corvane::normalized {

// One value per channel of the catalogue, indexed by the `slot::` constants. A channel that the
// source does not give is `no_value`, never 0. Flags are exactly 0 or 1.
//
// The world is in metres, right-handed, with y up. Wheels are in the order front left, front right,
// rear left, rear right, in consecutive slots.
using NormalizedFrame = std::array<double, channel_count>;

inline constexpr size_t wheel_count = 4;
inline constexpr double standard_gravity = 9.80665;  // m/s² per G.

constexpr NormalizedFrame empty_frame() {
  NormalizedFrame frame{};
  frame.fill(no_value);
  return frame;
}

// Nothing when the slot lies outside the values or holds no finite number.
inline std::optional<double> value_at(std::span<const double> values, size_t slot) {
  if (slot >= values.size() || !std::isfinite(values[slot])) {
    return std::nullopt;
  }
  return values[slot];
}

constexpr double flag_value(bool on) {
  return on ? 1.0 : 0.0;
}

// A pedal or the like that a game sends as 0 to 255.
constexpr double byte_as_percent(uint8_t value) {
  return value * 100.0 / 255.0;
}

// A lap time that games send as 0 or less until it is set.
constexpr double lap_time_or_absent(double time_ms) {
  return time_ms > 0 ? time_ms : no_value;
}

// Writes consecutive slots, such as the four wheels' or the three axes'.
template <typename T, size_t N>
void write_slots(NormalizedFrame& frame, size_t first, const std::array<T, N>& values,
                 double scale = 1.0) {
  for (size_t i = 0; i < N; ++i) {
    frame[first + i] = static_cast<double>(values[i]) * scale;
  }
}

// The same for the wheels' speeds, which the frame holds without sign.
inline void write_magnitudes(NormalizedFrame& frame, size_t first,
                             const std::array<float, wheel_count>& values) {
  for (size_t i = 0; i < wheel_count; ++i) {
    frame[first + i] = std::abs(values[i]);
  }
}

// The frame holds reverse as gear 0 while in gear, neutral as gear 0 out of gear. This is the gear
// with reverse as −1, as lap samples and traces keep it; absent when the frame has none.
inline double signed_gear(std::span<const double> frame) {
  const double gear = value_at(frame, slot::transmission_gear).value_or(no_value);
  return gear == 0 && value_at(frame, slot::flags_in_gear) == 1 ? -1 : gear;
}

// Makes every infinite value absent: the last step of a decoder.
inline void drop_infinities(std::span<double> values) {
  for (double& value : values) {
    value = std::isinf(value) ? no_value : value;
  }
}

// The codes of the `surface.*` channels.
enum class Surface : uint8_t { unknown, tarmac, kerb, dirt, grass, sand, snow };

// The codes of `session.flag`.
enum class RaceFlag : uint8_t {
  none,
  green,
  yellow,
  double_yellow,
  blue,
  white,
  checkered,
  red,
  safety_car,
  black,
};

// An enumeration's value as its channel holds it.
template <typename Enum>
constexpr double code_value(Enum code) {
  return static_cast<int>(code);
}

}  // namespace corvane::normalized
