#pragma once

#include "games/session_input.h"
#include "normalized/frame.h"
#include "session/live_session.h"

namespace corvane::session {

// Advances the session by one sample and returns what happened, in order (usually nothing).
//
// `frame` must hold the sample's values with the derived channels computed; the session's own
// channels are written into it. Pass the same frame every time: between two timing samples the
// delta and lap progress channels keep the values of the step before.
//
// `dt_s` is the time since the previous sample and `now_ms` the sample clock, which the caller
// advances by as much before each call.
SessionUpdates step(LiveSession& session, const games::SessionInput& input,
                    normalized::NormalizedFrame& frame, const Settings& settings, double dt_s,
                    double now_ms);

}  // namespace corvane::session
