#pragma once

#include "engine/state.h"

namespace corvane::engine {

// Runs whatever the source has ready through the frame steps, and moves on to another source when
// this one has failed or has found its game. A live link waits a few milliseconds for data.
void step_source(EngineState& engine);

}  // namespace corvane::engine
