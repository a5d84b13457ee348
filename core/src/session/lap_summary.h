#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "games/setup_item.h"

namespace corvane::session {

// The values of `LapSummary::invalid_reason`. A lap gets the first that applies.
namespace invalid_reason {
inline constexpr std::string_view partial_lap = "partial lap";
inline constexpr std::string_view by_the_game = "invalidated by the game";
inline constexpr std::string_view drift = "drift";
inline constexpr std::string_view too_short = "too short";
}  // namespace invalid_reason

// The result of one lap, as it is shown, stored and shared.
//
// A lap driven live has only finite figures. One that was read has NaN where the text held null,
// so that a single odd lap cannot make its whole session unreadable.
struct LapSummary {
  // Empty in records older than lap ids.
  std::string lap_id;
  // The game's lap counter while the lap was driven. Numbers repeat after a restart.
  int32_t number = 0;
  double time_ms = 0;
  // The time is our own measurement: the game never told its official one.
  bool estimated = false;
  bool valid = false;
  std::optional<std::string> invalid_reason;
  // In the fuel unit of the session's context.
  std::optional<double> fuel_used;
  double avg_speed = 0;  // m/s
  double max_speed = 0;  // m/s
  double full_throttle_pct = 0;
  double braking_pct = 0;
  double coasting_pct = 0;
  uint32_t off_track_events = 0;
  // In ms, one for each sector in track order.
  std::vector<std::optional<double>> sector_times;
  bool has_samples = false;
  bool has_trace = false;
  // Added when the lap is handed to storage, in the games that report it.
  std::optional<std::vector<games::SetupItem>> setup;
  uint32_t rewinds = 0;
  // Mostly driven sideways, whatever `invalid_reason` says.
  bool drift = false;

  bool operator==(const LapSummary&) const = default;
};
JSON_RECORD(LapSummary,
            (lap_id, number, time_ms, estimated, valid, invalid_reason, fuel_used, avg_speed,
             max_speed, full_throttle_pct, braking_pct, coasting_pct, off_track_events,
             sector_times, has_samples, has_trace, setup, rewinds, drift),
            defaulted("lap_id has_trace rewinds drift"), omitted("setup"),
            nan_when_null("time_ms avg_speed max_speed full_throttle_pct braking_pct coasting_pct"))

}  // namespace corvane::session
