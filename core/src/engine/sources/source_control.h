#pragma once

#include <optional>

#include "engine/state.h"

namespace corvane::engine {

// Lets through what the source still holds, ends the recording and the stored session, and closes
// the source. The frame and the session's laps stay on show until the next drive: a paused close
// that is called off, or a source that fails, leaves the driver looking at what they had.
void stop_source(EngineState& engine);

// What a command does that replaces the source, or stops it: a recording still being read is
// forgotten as well, for the driver has chosen otherwise since.
void leave_source(EngineState& engine);

// Replaces the drive with an empty one. A stored session must have been ended.
void begin_drive(EngineState& engine, games::GameId game);
void begin_drive(EngineState& engine, games::GameId game, track::TrackLibrary library);

// Tells the interface of a drive that has just begun, so that it lists that game's tracks at once
// rather than after the first lap.
void announce_drive(EngineState& engine);

// While no source runs the engine rests on the game chosen in the settings, with the driver's own
// library: a demo's circuit, or the last drive of another game, gives way to it. The laps of the
// last drive of that same game stay on show. Nothing changes during a maintenance pause, whose data
// may be replaced under it.
void rest_on_chosen_game(EngineState& engine);

// Replaces the source with a recording that has been read, or tells why it could not be.
void start_replay(EngineState& engine, Result<ReplaySource> replay);

// Opens the GT7 link; without a console it searches for one. When the socket cannot be opened the
// engine waits to try again, or goes idle with the reason as its status; a stored session and a
// recording are left to the next source switch either way.
void start_live_source(EngineState& engine, std::optional<source::Ipv4Address> console);

Milliseconds heartbeat_interval(const EngineSettings& settings);

}  // namespace corvane::engine
