#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json/describe.h"

namespace corvane::games {

// One car's line in the standings. What a game does not tell is left empty.
struct CarStanding {
  uint32_t position = 0;  // 1 leads.
  std::string name;
  std::optional<std::string> team;
  std::optional<std::string> number;
  std::optional<std::string> car_class;
  std::optional<uint32_t> class_position;
  std::optional<uint32_t> laps;  // Completed.
  std::optional<double> last_lap_ms;
  std::optional<double> best_lap_ms;
  std::optional<double> gap_ms;  // To the leader.
  std::optional<uint32_t> laps_down;
  std::optional<double> interval_ms;  // To the car one place ahead.
  bool in_pit = false;
  std::optional<uint32_t> pit_stops;
  std::optional<std::string> tyre;
  std::optional<uint32_t> tyre_age_laps;
  bool out = false;
  bool player = false;
  std::optional<float> lap_fraction;
  std::optional<float> x;
  std::optional<float> z;

  bool operator==(const CarStanding&) const = default;
};
JSON_RECORD(CarStanding,
            (position, name, team, number, car_class, class_position, laps, last_lap_ms,
             best_lap_ms, gap_ms, laps_down, interval_ms, in_pit, pit_stops, tyre, tyre_age_laps,
             out, player, lap_fraction, x, z),
            renamed("car_class", "class"), omitted("lap_fraction x z"), whole_array)

}  // namespace corvane::games
