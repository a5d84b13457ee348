#include "games/lap_line.h"

#include <algorithm>
#include <cmath>

namespace corvane::games {
namespace {

constexpr double lap_start_ms = 1500;
// A wrap that the counter has not followed by then was not the end of a lap.
constexpr int max_samples_held = 10;
// The previous lap's time has arrived by then.
constexpr double lap_settled_ms = 5000;
constexpr double stall_ms = 500;

}  // namespace

std::optional<double> LapFractionGuard::align(int lap, double lap_time_ms, double fraction) {
  const bool same_lap = lap_ == lap;
  const bool starting = (lap_ && lap > *lap_) || lap_time_ms < lap_start_ms;
  lap_ = lap;
  if (!std::isfinite(fraction) || fraction < 0) {
    previous_ = 0;
    return std::nullopt;
  }
  short_of_line_ = fraction > 0.5 && (short_of_line_ || starting);
  if (same_lap && !starting && previous_ > 0.9 && fraction < 0.1 &&
      ++samples_held_ <= max_samples_held) {
    return 1.0;
  }
  samples_held_ = 0;
  previous_ = short_of_line_ ? 0 : std::min(fraction, 1.0);
  return previous_;
}

int FinalLapCounter::count(int lap, double lap_time_ms, double last_lap_ms, bool finished) {
  if (finished) {
    // A session also ends for a car in the garage or half-way round, which completes no lap.
    return lap > 0 && lap == racing_lap_ && last_lap_ms != last_lap_before_ms_ ? lap + 1 : lap;
  }
  if (lap != racing_lap_ || lap_time_ms < lap_settled_ms) {
    racing_lap_ = lap;
    last_lap_before_ms_ = last_lap_ms;
  }
  return lap;
}

bool StallWatch::stalled(bool moved, double now_ms) {
  if (moved || !moved_at_ms_) {
    moved_at_ms_ = now_ms;
  }
  return now_ms - *moved_at_ms_ >= stall_ms;
}

}  // namespace corvane::games
