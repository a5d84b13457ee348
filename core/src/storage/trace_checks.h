#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <span>

#include "analysis/trace.h"

// What the readers of many stored traces agree on.
namespace corvane::storage {

// How many trace values one request may decode.
inline constexpr size_t max_decoded_values = 8'000'000;

inline size_t value_count(const analysis::LapTrace& trace) {
  return trace.time.size() * (trace.channels.size() + 1);
}

// Nothing is known about a longer stretch between two points of a trace.
inline constexpr float max_trace_gap_ms = 1000;

// Whether the trace starts late or loses the car on the way. `times` must not be empty.
inline bool has_hole(std::span<const float> times) {
  const auto far_apart = [](float a, float b) { return b - a > max_trace_gap_ms; };
  return far_apart(0, times.front()) || std::ranges::adjacent_find(times, far_apart) != times.end();
}

// Whether the times are finite, not negative and strictly increasing.
inline bool runs_forward(std::span<const float> times) {
  return std::ranges::all_of(times, [](float time) { return std::isfinite(time) && time >= 0; }) &&
         std::ranges::adjacent_find(times, std::greater_equal()) == times.end();
}

}  // namespace corvane::storage
