#pragma once

#include "games/session_input.h"
#include "normalized/frame.h"
#include "session/live_session.h"

namespace corvane::session {

// Advances the session by one sample and returns what happened, in order (usually nothing).
//
// The road of a lap: `follow_lap_counter` ("session/lap_timing.h") starts it at the line. While it
// runs, `drive_on` adds each sample to its figures ("session/running_lap.h") and
// `follow_progress` closes its sectors ("session/lap_progress.h"). At the next line `close_lap`
// parks it as the pending lap, and `await_official_time` completes it once the game has told its
// time ("session/lap_completion.h"): it joins `laps`, teaches the track
// ("session/track_learning.h") and may become the reference ("session/reference.h").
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
