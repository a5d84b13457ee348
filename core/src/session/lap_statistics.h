#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/numbers.h"
#include "session/lap_record.h"
#include "session/settings.h"

namespace corvane::session {

// The figures that depend only on the finished laps. Every frame shows them, so they are worked
// out once per lap. A figure that does not exist yet is NaN.
struct LapStatistics {
  // The settings they were worked out under.
  bool exclude_invalid_laps = true;
  uint64_t fuel_window = 0;

  double best_ms = no_value;
  double last_vs_best_ms = no_value;
  // Mean and population standard deviation of the latest valid laps.
  double rolling_average_ms = no_value;
  double consistency_ms = no_value;
  // The recent pace without pit laps and spins, for turning time into laps and back.
  double typical_lap_ms = no_value;

  double fuel_last_lap = no_value;
  double fuel_average_all = no_value;
  double fuel_average_3 = no_value;
  double fuel_average_5 = no_value;
  double fuel_average_rolling = no_value;

  bool holds_under(const Settings& settings) const {
    return exclude_invalid_laps == settings.exclude_invalid_laps &&
           fuel_window == settings.fuel_window;
  }
};

LapStatistics lap_statistics(std::span<const LapRecord> laps, const Settings& settings);

// The times within 7 % of their median (the upper middle of an even count), in the given order.
std::vector<double> times_near_median(std::span<const double> times_ms);

}  // namespace corvane::session
