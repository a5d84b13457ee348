#pragma once

#include <optional>
#include <span>

#include "session/live_session.h"
#include "session/tick.h"

// How the session finds out where it is: a guess while driving, and a verdict after a whole lap.
namespace corvane::session {

// Without a current track, takes the library track that the car has followed for long enough as
// the probable one.
void guess_track(LiveSession& session, const Tick& tick, SessionUpdates& updates);

// A valid lap confirms the current track, matches another of the library, or becomes a new one.
// The surfaces met on any lap are then added to a confirmed track. Writes the track's file at most
// once.
void learn_track(LiveSession& session, const LapRecord& lap, const track::SurfaceMap& surfaces,
                 const Settings& settings, SessionUpdates& updates);

// The cleaned line that the samples drove; nothing when too little of it remains.
std::optional<track::TrackLine> driven_line(std::span<const LapSample> samples);

// Ties a record to the game's own id of the circuit, and gives it the game's name if it has none.
// Returns false, changing nothing, without a hint or when the record is tied already.
bool track_update(track::TrackRecord& record, const std::optional<games::TrackHint>& hint);

}  // namespace corvane::session
