#pragma once

#include <cstdint>

#include "base/json/describe.h"

namespace corvane::session {

// The numbers are the values of the channel `session.state`.
enum class SessionState : uint8_t {
  // In the game's menus, or watching.
  waiting,
  loading,
  paused,
  // Driving, but no lap is being timed yet.
  on_track,
  lap_running,
};
JSON_ENUM(SessionState, "WAITING", "LOADING", "PAUSED", "ON_TRACK", "LAP_RUNNING")

}  // namespace corvane::session
