/*
 * Works out which circuit a session is on, in two stages that meet in the session's current track
 * and its probable flag. While no track is set, guess_track may put a library track in place as
 * probable. At the end of a lap, learn_track lets the line of a valid lap confirm that track, swap
 * it for another or create a new one, then merges surfaces and saves. The bool handed up by the
 * helpers says whether the record has changed, and so decides both the saving and the rebuilding
 * of the detection candidates.
 */
#include "session/track_learning.h"

#include <utility>

#include "base/clock.h"
#include "base/text.h"
#include "base/uuid.h"

namespace corvane::session {
namespace {

constexpr double line_min_gap_m = 2.0;
constexpr double line_max_gap_m = 30.0;
constexpr double line_tolerance_m = 0.6;
// Compared with the points left after resampling, not with the raw samples: 19 points give no
// line, 20 do.
constexpr size_t min_line_points = 20;
constexpr size_t max_track_name_chars = 80;

std::optional<std::string_view> hint_id(const LiveSession& session) {
  if (!session.track_hint) {
    return std::nullopt;
  }
  return session.track_hint->id;
}

TrackIdentified identified(const track::TrackRecord& record, bool probable) {
  return {.track_id = record.id, .name = record.name, .probable = probable};
}

// A match replaces the whole record, so anything reported about it, such as id or name, must be
// read after this call. Without a match the record stays as it was.
bool link_to_pack(const track::TrackLibrary& library, track::TrackRecord& record) {
  std::optional<track::TrackRecord> linked = track::link_track_to_pack(library, record);
  if (linked) {
    record = std::move(*linked);
  }
  return linked.has_value();
}

// The following return whether the current track now differs from its record in the library.

// The lap followed the current track: a guess becomes a certainty.
bool confirm_track(LiveSession& session, track::TrackRecord& current, SessionUpdates& updates) {
  // Runs before the notice is built, so that a name just taken from the hint is the one reported.
  const bool changed = track_update(current, session.track_hint);
  // Reads and clears the flag in one go, so the certainty is announced once and later laps on the
  // same track stay silent. Clearing it does not count as a change, since the flag belongs to the
  // session and not to the record.
  if (std::exchange(session.track_probable, false)) {
    ++session.revision;
    updates.emplace_back(identified(current, false));
  }
  return changed;
}

void drop_wrong_guess(LiveSession& session) {
  forget_track(session);
  ++session.revision;
}

// Takes the record by value: linking and tying alter this copy, and the library entry follows when
// learn_track saves it. If neither happens the result is false and the identification alone causes
// no write.
bool adopt_library_track(LiveSession& session, track::TrackRecord record, const Settings& settings,
                         SessionUpdates& updates) {
  const bool linked = !record.catalog_id && link_to_pack(session.track_library, record);
  const bool tied = track_update(record, session.track_hint);
  updates.emplace_back(identified(record, false));
  set_current_track(session, std::move(record), settings.default_sectors);
  return linked || tied;
}

// The result is true whatever the hint and the pack contribute, because a record with a fresh id
// has yet to be saved.
bool learn_new_track(LiveSession& session, track::TrackLine line, size_t sample_count,
                     const Settings& settings, SessionUpdates& updates) {
  const track::TrackLibrary& library = session.track_library;
  track::TrackRecord record = track::learned_track_record(
      new_uuid(), library.new_track_name, std::move(line.points), {}, sample_count, now_ms());
  track_update(record, session.track_hint);
  link_to_pack(library, record);
  updates.emplace_back(TrackLearned{.track_id = record.id, .name = record.name});
  set_current_track(session, std::move(record), settings.default_sectors);
  return true;
}

// The line of a whole lap decides which track this is, whatever was guessed while driving.
bool settle_track(LiveSession& session, std::span<const LapSample> samples,
                  const Settings& settings, SessionUpdates& updates) {
  std::optional<track::TrackLine> line = driven_line(samples);
  // Too short a line proves nothing, so the current track and any guess stay as they are.
  if (!line) {
    return false;
  }
  if (session.current_track) {
    // A current track that fits is settled here, without asking the library or the hint for a
    // better one.
    if (track::record_matches_line(*session.current_track, *line)) {
      return confirm_track(session, *session.current_track, updates);
    }
    // A guess is forgotten before the search. A confirmed track that does not fit stays until one
    // of the two calls below replaces it.
    if (session.track_probable) {
      drop_wrong_guess(session);
    }
  }
  if (const auto* match =
          track::best_library_match(session.track_library, *line, hint_id(session))) {
    return adopt_library_track(session, *match, settings, updates);
  }
  return learn_new_track(session, std::move(*line), samples.size(), settings, updates);
}

// The record keeps its map as base64 text, so merging means decoding, adding and encoding again.
// The count rises once per merge; laps with an empty map never get here and are not counted.
void add_surfaces(track::TrackRecord& record, const track::SurfaceMap& surfaces) {
  track::SurfaceMap known = track::surface_map_from_base64(record.surface);
  track::surface_map_merge(known, surfaces);
  record.surface = track::surface_map_to_base64(known);
  ++record.surface_laps;
}

}  // namespace

void guess_track(LiveSession& session, const Tick& tick, SessionUpdates& updates) {
  // The counter moves before any early return, so it advances on calls that do nothing else. From
  // an even count the first call is skipped and the second is due: 60 calls a second make 30
  // checks.
  const bool due = session.detection_tick++ % 2 == 1;
  const std::optional<track::Point> position = tick.position();
  if (!due || session.current_track || !tick.driving() || !position) {
    return;
  }
  const std::optional<std::string> id =
      track::detect_track(session.detection_candidates, *position, hint_id(session));
  // A detected id whose record cannot be found in the library leaves the session without a track.
  if (const auto* record = id ? track::find_library_track(session.track_library, *id) : nullptr) {
    updates.emplace_back(identified(*record, true));
    set_current_track(session, *record, tick.settings.default_sectors);
    session.track_probable = true;
  }
}

void learn_track(LiveSession& session, const LapRecord& lap, const track::SurfaceMap& surfaces,
                 const Settings& settings, SessionUpdates& updates) {
  // An invalid lap, or one without samples, skips the verdict and leaves `changed` false, but may
  // still add surfaces below.
  const bool changed =
      lap.summary.valid && lap.samples && settle_track(session, *lap.samples, settings, updates);
  // A guess that is still unconfirmed stops here, which keeps this lap's surfaces out of what may
  // be the wrong track.
  if (!session.current_track || session.track_probable) {
    return;
  }
  // A track that the library no longer holds was deleted, and must not come back for its surfaces.
  const bool merge_surfaces =
      !surfaces.empty() &&
      (changed || track::find_library_track(session.track_library, session.current_track->id));
  if (merge_surfaces) {
    add_surfaces(*session.current_track, surfaces);
  }
  // Identity and surfaces are both in the record by now, so one write covers them.
  if (changed || merge_surfaces) {
    track::save_library_track(session.track_library, *session.current_track);
  }
  // Surfaces alone do not rebuild the candidates; a new, linked or newly tied record does.
  if (changed) {
    session.detection_candidates = track::detection_candidates(session.track_library);
  }
}

std::optional<track::TrackLine> driven_line(std::span<const LapSample> samples) {
  std::vector<track::Point> path;
  path.reserve(samples.size());
  for (const LapSample& sample : samples) {
    path.push_back({sample.x, sample.z});
  }
  std::vector<track::Point> points =
      track::resample_points(path, line_min_gap_m, line_max_gap_m, line_tolerance_m);
  if (points.size() < min_line_points) {
    return std::nullopt;
  }
  return track::line_from_points(std::move(points));
}

bool track_update(track::TrackRecord& record, const std::optional<games::TrackHint>& hint) {
  // The first tie wins: a later hint with another id does not alter the record.
  if (!hint || !record.game_track.empty()) {
    return false;
  }
  record.game_track = hint->id;
  const std::string_view name = hint->name ? trim(*hint->name) : std::string_view();
  // "  Lakeside " becomes "Lakeside", while a name of blanks trims to nothing and is ignored. The
  // result is true even when the name stays, because the tie itself is new.
  if (!name.empty() && !record.is_named()) {
    record.name = first_chars(name, max_track_name_chars);
  }
  return true;
}

}  // namespace corvane::session
