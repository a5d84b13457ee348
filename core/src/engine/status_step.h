#pragma once

#include "engine/state.h"

namespace corvane::engine {

inline constexpr Milliseconds status_interval{250};

// Sends the source's status and announces a change of the connection. While no telemetry flows it
// also sends the frame, blanked once its values are too old to be shown as live, and at once when
// no source runs. With no source the engine first rests on the chosen game (see
// rest_on_chosen_game()), so that the game the status names is the one whose tracks are listed.
void periodic_status(EngineState& engine);

// Sends the whole state, changed or not.
void emit_snapshot(EngineState& engine);

}  // namespace corvane::engine
