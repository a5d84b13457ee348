#pragma once

#include "normalized/frame.h"
#include "session/live_session.h"
#include "session/tick.h"

namespace corvane::session {

// Finds how far round the lap the car is and how it stands against the reference, and closes the
// sectors it has passed.
//
// Progress comes from the best source at hand: the reference lap, the track's line, the game's
// own lap fraction, and at last the progress known before. Without `new_timing` the reading that
// `frame` still holds from the step before is kept.
DeltaReading follow_progress(LiveSession& session, const Tick& tick,
                             const normalized::NormalizedFrame& frame, bool new_timing);

// Once a finished lap has taught the session its track, makes the lap's trace hold only progress
// measured on that track's line. A lap measured on another line, or on none for a while, is
// measured again from the trace's positions; without a line or positions its progress is left
// out. Progress from the game or the reference lap stays as it was.
void settle_lap_progress(const LiveSession& session, LapRecord& lap, const ProgressOrigin& origin);

}  // namespace corvane::session
