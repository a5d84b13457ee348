#pragma once

#include "derived/derived.h"
#include "games/sample.h"
#include "protocol/packet.h"
#include "session/live_session.h"

// The whole road from what a game sent to the finished frame: the game's values, the derived
// channels, and the session's step. Pass the same frame every time; see `step` for the clocks.
namespace corvane::session {

// On track, not paused, not loading, and with timing that is at most half a second old.
bool is_driving(const games::SessionInput& input);

SessionUpdates pipeline_step(derived::DerivedState& derived_state, LiveSession& session,
                             normalized::NormalizedFrame& frame, const games::Sample& sample,
                             const derived::Settings& derived_settings, const Settings& settings,
                             double dt_s, double now_ms);

SessionUpdates pipeline_step(derived::DerivedState& derived_state, LiveSession& session,
                             normalized::NormalizedFrame& frame, const protocol::Gt7Packet& packet,
                             const derived::Settings& derived_settings, const Settings& settings,
                             double dt_s, double now_ms);

}  // namespace corvane::session
