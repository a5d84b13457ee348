#pragma once

#include <optional>
#include <span>

#include "base/json/describe.h"
#include "session/lap_summary.h"

// Which lap times count, and the figures drawn from them.
namespace corvane::storage {

// A longer lap means that the car stood somewhere.
inline constexpr double longest_lap_ms = 3'600'000;

// Finite and above zero.
bool is_lap_time(double time_ms);

// Valid, and timed by the game.
bool is_official_valid_lap(const session::LapSummary& lap);

struct LapTimeFigures {
  std::optional<double> best_lap_ms;
  std::optional<double> average_ms;      // Needs two times.
  std::optional<double> consistency_ms;  // The population standard deviation; needs three.
};
JSON_RECORD(LapTimeFigures, (best_lap_ms, average_ms, consistency_ms))

// The times must be finite.
LapTimeFigures lap_time_figures(std::span<const double> times_ms);

}  // namespace corvane::storage
