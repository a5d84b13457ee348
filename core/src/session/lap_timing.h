#pragma once

#include "session/live_session.h"
#include "session/tick.h"

// The stages of `step` that decide which lap is being driven and how far its clock has run.
namespace corvane::session {

// Starts and ends laps as the game's counter moves. Only a rise by one, from a lap above 0,
// records a lap; after any other jump it is unknown what was driven.
void follow_lap_counter(LiveSession& session, const Tick& tick, SessionUpdates& updates);

// Remembers when the car left the track for a menu in the middle of a lap.
void notice_stop(LiveSession& session, const Tick& tick);

// A car that comes back from a stop somewhere else was restarted: its lap begins anew, partial.
void notice_restart(LiveSession& session, const Tick& tick);

// When the game's lap time goes back, the lap is cut back with it.
void notice_rewind(LiveSession& session, const Tick& tick);

// Follows the game's lap time where it can be trusted, and counts sample intervals elsewhere.
void advance_lap_clock(LiveSession& session, const Tick& tick);

}  // namespace corvane::session
