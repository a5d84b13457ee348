/*
 * Creates and resets the session and changes its running lap, track, sectors and stored traces.
 * Track, line and sector boundaries have to agree, so the functions that change the track also
 * drop the lap's place on the old line. Changes of sector layout pass through one helper when
 * existing sector times must be worked out again. Functions that alter what is shown raise the
 * revision, while `start_lap` and `forget_track` leave that to their callers.
 */
#include "session/live_session.h"

#include <algorithm>

#include "base/uuid.h"

namespace corvane::session {
namespace {

// Over two minutes at 60 Hz, so that most laps never move their samples.
constexpr size_t expected_lap_samples = 8192;

// Returns a reference to one of its arguments, so both vectors must outlive the result.
const std::vector<double>& or_default(const std::vector<double>& boundaries,
                                      const std::vector<double>& default_sectors) {
  return boundaries.empty() ? default_sectors : boundaries;
}

// The times are worked out again from the current reference, so a reference that is to go must be
// dropped before this is called.
void lay_out_sectors(LiveSession& session, std::vector<double> boundaries) {
  session.sectors.set_boundaries(std::move(boundaries));
  recompute_sector_times(session.sectors, session.reference);
}

// The reference mode stays, as it is a choice of the driver and not tied to any lap.
void forget_reference(LiveSession& session) {
  session.reference.reset();
  session.reference_trace.clear();
  session.reference_lap_id.reset();
  session.selected_reference.reset();
  session.selected_reference_lap_id.reset();
  session.explicit_reference = false;
}

const std::string& id_of(const LapRecord& lap) {
  return lap.summary.lap_id;
}

}  // namespace

LiveSession new_session(track::TrackLibrary library, const Settings& settings) {
  LiveSession session;
  session.session_id = new_uuid();
  // The candidates are drawn from the library before it is moved into the session.
  session.detection_candidates = track::detection_candidates(library);
  session.track_library = std::move(library);
  session.sectors.set_boundaries(settings.default_sectors);
  session.reference_mode = settings.reference_mode;
  return session;
}

SessionStarted reset_session(LiveSession& session, const Settings& settings, TrackOnReset track) {
  // Forgetting comes first, because the sector layout below depends on whether a current track
  // remains.
  if (track == TrackOnReset::forget) {
    forget_track(session);
    restart_track_detection(session);
  }
  session.session_id = new_uuid();
  session.laps.clear();
  session.statistics.reset();
  session.pending_lap.reset();
  session.game_lap_count.reset();
  session.last_timing_sample.reset();
  forget_reference(session);
  // A kept track brings its own boundaries if it has any. The reference is already gone here, so
  // no old reference times enter the new layout.
  lay_out_sectors(session, session.current_track ? or_default(session.current_track->sectors,
                                                              settings.default_sectors)
                                                 : settings.default_sectors);
  // The car may be anywhere on the track, so the lap cannot count as whole, and its fuel at the
  // start is unknown.
  start_lap(session, LapStart::partial, std::nullopt);
  ++session.revision;
  return {.session_id = session.session_id, .car_code = session.car_code.value_or(0)};
}

void start_lap(LiveSession& session, LapStart start, std::optional<double> fuel_level) {
  // Everything in the running lap is lost here, so whoever wants to record it must do so
  // beforehand. The fields below are set on the fresh lap.
  session.lap = {};
  session.lap.partial = start == LapStart::partial;
  session.lap.fuel_at_start = fuel_level;
  session.lap.samples.reserve(expected_lap_samples);
  session.sectors.start_lap();
}

void set_current_track(LiveSession& session, track::TrackRecord record,
                       const std::vector<double>& default_sectors) {
  // This may refer to the sectors inside `record`, so both it and the points must be used before
  // the record is moved away.
  const std::vector<double>& boundaries = or_default(record.sectors, default_sectors);
  if (boundaries != session.sectors.boundaries) {
    lay_out_sectors(session, boundaries);
  }
  session.track_line = track::line_from_points(record.points);
  session.current_track = std::move(record);
  session.track_probable = false;
  // A distance along the previous line means nothing on the new one.
  session.lap.lose_place_on_line();
  ++session.revision;
}

// The sector boundaries stay as they are; callers lay them out anew.
void forget_track(LiveSession& session) {
  session.current_track.reset();
  session.track_line.reset();
  session.track_probable = false;
  session.lap.lose_place_on_line();
}

void restart_track_detection(LiveSession& session) {
  for (track::DetectionCandidate& candidate : session.detection_candidates) {
    candidate.hits = 0;
  }
}

void reload_track_library(LiveSession& session, const Settings& settings) {
  session.detection_candidates = track::detection_candidates(session.track_library);
  ++session.revision;
  if (!session.current_track) {
    return;
  }
  if (const auto* record =
          track::find_library_track(session.track_library, session.current_track->id)) {
    // The record is passed by value, so the session gets its own copy and the library keeps its
    // entry.
    set_current_track(session, *record, settings.default_sectors);
  } else {
    forget_track(session);
    session.sectors.set_boundaries(settings.default_sectors);
  }
}

bool set_track_sectors(LiveSession& session, std::vector<double> boundaries,
                       const Settings& settings) {
  boundaries = track::clean_sector_boundaries(boundaries);
  // The limit applies to the cleaned list, and it is checked before anything in the session
  // changes.
  if (boundaries.size() > track::max_sector_boundaries) {
    return false;
  }
  if (session.current_track) {
    const std::string id = session.current_track->id;
    track::set_library_sectors(session.track_library, id, boundaries);
    // The record is read back so that the current track holds what the library stored. A track
    // that is not in the library keeps the record it had.
    if (const auto* record = track::find_library_track(session.track_library, id)) {
      session.current_track = *record;
    }
  }
  // The defaults are put in only after the library has stored the empty list. The track thus keeps
  // no boundaries of its own and follows the default setting later on.
  if (boundaries.empty()) {
    boundaries = settings.default_sectors;
  }
  lay_out_sectors(session, std::move(boundaries));
  ++session.revision;
  return true;
}

std::string track_display_name(const LiveSession& session) {
  if (!session.current_track) {
    return std::string(track::unknown_track_name);
  }
  return session.current_track->name + (session.track_probable ? " (?)" : "");
}

const LapRecord* find_lap(const LiveSession& session, std::string_view lap_id) {
  const auto lap = std::ranges::find(session.laps, lap_id, id_of);
  return lap == session.laps.end() ? nullptr : &*lap;
}

std::optional<std::pair<analysis::LapTrace, analysis::LapAnalysis>> take_lap_trace(
    LiveSession& session, std::string_view lap_id) {
  const auto lap = std::ranges::find(session.laps, lap_id, id_of);
  if (lap == session.laps.end()) {
    return std::nullopt;
  }
  // Moving out of an optional would leave it engaged with an emptied trace. The exchange leaves it
  // empty, so a second request for the same lap returns nothing.
  std::optional<analysis::LapTrace> trace = std::exchange(lap->trace, std::nullopt);
  if (!trace || !lap->analysis) {
    return std::nullopt;
  }
  return std::pair(std::move(*trace), *lap->analysis);
}

}  // namespace corvane::session
