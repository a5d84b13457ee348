#pragma once

#include <cmath>
#include <optional>

#include "games/session_input.h"
#include "session/settings.h"
#include "track/geometry.h"

namespace corvane::session {

// Older timing freezes the lap counter and the lap clock.
inline constexpr double max_timing_age_ms = 500.0;

// One sample as the stages of `step` see it. It lives for that one call.
struct Tick {
  const games::SessionInput& input;
  const Settings& settings;
  double dt_s;
  double now_ms;

  bool fresh() const {
    const std::optional<double>& age_ms = input.timing_age_ms;
    return !age_ms || (std::isfinite(*age_ms) && *age_ms <= max_timing_age_ms);
  }

  bool driving() const { return input.on_track && !input.paused && !input.loading && fresh(); }

  // Driving a timed lap: only now do the lap's clock and figures advance.
  bool running() const { return driving() && input.lap_count > 0; }

  // The lap's figures stay on show through a pause.
  bool lap_on_screen() const { return input.lap_count > 0 && input.on_track && fresh(); }

  // The game's running lap time, when it gives a usable one.
  std::optional<double> game_lap_ms() const {
    const std::optional<double>& time_ms = input.current_lap_ms;
    return time_ms && std::isfinite(*time_ms) && *time_ms >= 0.0 ? time_ms : std::nullopt;
  }

  // The car's place on the ground plane.
  std::optional<track::Point> position() const {
    if (!input.position) {
      return std::nullopt;
    }
    const auto [x, y, z] = *input.position;
    return track::Point{x, z};
  }
};

}  // namespace corvane::session
