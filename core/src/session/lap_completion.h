#pragma once

#include <cstdint>
#include <optional>

#include "session/live_session.h"
#include "session/tick.h"

// A lap ends in two stages, because games report its official time a little after the line:
// it is closed at the line, waits as the session's pending lap, and is then completed.
namespace corvane::session {

// Turns the running lap into the pending lap, completing one that still waits first.
// The caller starts the next lap.
void close_lap(LiveSession& session, const Tick& tick, int32_t number, SessionUpdates& updates);

// Completes the pending lap when the game has told its time, or has taken too long to.
void await_official_time(LiveSession& session, const Tick& tick, SessionUpdates& updates);

// Moves the pending lap, if any, into the lap list; without `official_ms` it stays estimated.
// Reports `LapCompleted`, then what the lap taught about the track, then a new reference.
void complete_lap(LiveSession& session, std::optional<double> official_ms, const Settings& settings,
                  SessionUpdates& updates);

}  // namespace corvane::session
