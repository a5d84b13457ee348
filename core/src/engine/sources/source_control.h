#pragma once

#include <optional>

#include "engine/state.h"

namespace corvane::engine {

// Ends the recording and the stored session, closes the source and blanks the frame. The session's
// laps stay on show until the next drive.
void stop_source(EngineState& engine);

// Replaces the drive with an empty one. A stored session must have been ended.
void begin_drive(EngineState& engine, games::GameId game);
void begin_drive(EngineState& engine, games::GameId game, track::TrackLibrary library);

// Opens the GT7 link; without a console it searches for one. When the socket cannot be opened the
// engine waits to try again, or stops with the reason as its status.
void start_live_source(EngineState& engine, std::optional<source::Ipv4Address> console);

Milliseconds heartbeat_interval(const EngineSettings& settings);

}  // namespace corvane::engine
