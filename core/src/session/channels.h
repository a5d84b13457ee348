#pragma once

#include "normalized/frame.h"
#include "session/live_session.h"
#include "session/tick.h"

namespace corvane::session {

// Writes lap timing, sectors, the delta, pedal shares, fuel strategy and the phase into the frame.
// Every one of these channels is written on every call: NaN where there is no value.
void write_channels(LiveSession& session, const Tick& tick, const DeltaReading& reading,
                    normalized::NormalizedFrame& frame);

}  // namespace corvane::session
