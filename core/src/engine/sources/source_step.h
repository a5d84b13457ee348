#pragma once

#include "engine/state.h"

namespace corvane::engine {

// Runs whatever the source has ready through the frame steps, and moves on to another source when
// this one has failed or has found its game. A live link waits a few milliseconds for data.
void step_source(EngineState& engine);

// Runs through the frame steps what a live game's source still holds back, such as a lap that
// closed in its last datagram, so that it reaches the session before the source goes.
void end_source(EngineState& engine);

}  // namespace corvane::engine
