/*
 * Copies a live session into a value of its own for the interface, with one helper for the
 * reference and one for the track, either of which may be missing.
 */
#include "session/snapshot.h"

#include "session/live_session.h"

namespace corvane::session {
namespace {

std::optional<ReferenceSnapshot> reference_snapshot(const LiveSession& session) {
  if (!session.reference) {
    return std::nullopt;
  }
  // The source follows from the reference: one with a fraction table is matched by the game's lap
  // fraction, one without by position.
  return ReferenceSnapshot{
      .lap_id = session.reference_lap_id,
      .lap = session.reference->lap,
      .time_ms = session.reference->lap_time_ms,
      .mode = session.reference_mode,
      .source = session.reference->fraction_table ? ReferenceSource::game_distance
                                                  : ReferenceSource::geometry,
  };
}

TrackSnapshot track_snapshot(const LiveSession& session) {
  TrackSnapshot shown;
  // Set before the branch, because boundaries are in use even while no track is known.
  shown.sectors = session.sectors.boundaries;
  if (const std::optional<track::TrackRecord>& record = session.current_track) {
    shown.id = record->id;
    shown.name = record->name;
    shown.probable = session.track_probable;
    shown.points = record->points;
    shown.length_m = record->length_m;
  } else {
    shown.name = track::unknown_track_name;
    shown.learning = true;
  }
  return shown;
}

}  // namespace

SessionSnapshot snapshot(const LiveSession& session) {
  SessionSnapshot shown;
  shown.version = session.revision;
  shown.session_id = session.session_id;
  shown.state = session.state;
  shown.laps.reserve(session.laps.size());
  // Only the summaries are copied; the laps' samples and traces stay behind in the session.
  for (const LapRecord& lap : session.laps) {
    shown.laps.push_back(lap.summary);
  }
  shown.reference = reference_snapshot(session);
  shown.reference_trace = session.reference_trace;
  shown.track = track_snapshot(session);
  shown.sectors = session.sectors.summary();
  // Without a best lap the field stays empty and is written as null.
  if (const LapRecord* best = best_lap(session.laps)) {
    shown.best_lap = best->summary.number;
  }
  return shown;
}

}  // namespace corvane::session
