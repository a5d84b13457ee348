#pragma once

#include <array>
#include <optional>
#include <span>

#include "normalized/frame.h"

// How the engineer and the assistant read a frame: a channel is present when its slot is inside
// the values and holds a finite number.
namespace corvane::engineer {

using FrameValues = std::span<const double>;

inline std::optional<double> channel(FrameValues frame, size_t slot) {
  return normalized::value_at(frame, slot);
}

// The four wheels from `first_slot` on, when all four are present.
inline std::optional<std::array<double, 4>> four(FrameValues frame, size_t first_slot) {
  std::array<double, 4> values{};
  for (size_t i = 0; i < values.size(); ++i) {
    const auto value = channel(frame, first_slot + i);
    if (!value) {
      return std::nullopt;
    }
    values[i] = *value;
  }
  return values;
}

// A race has a distance or a position.
inline bool is_race(FrameValues frame) {
  const auto total_laps = channel(frame, slot::timing_total_laps);
  const auto position = channel(frame, slot::race_position);
  return (total_laps && *total_laps > 0) || (position && *position >= 1);
}

}  // namespace corvane::engineer
