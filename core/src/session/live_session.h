#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "games/session_input.h"
#include "session/delta.h"
#include "session/lap_record.h"
#include "session/lap_statistics.h"
#include "session/running_lap.h"
#include "session/sectors.h"
#include "session/settings.h"
#include "session/snapshot.h"
#include "session/state.h"
#include "session/update.h"
#include "track/detection.h"
#include "track/library.h"

namespace corvane::session {

// A lap that has ended and waits for the game's official time.
struct PendingLap {
  LapRecord record;
  track::SurfaceMap surfaces;
  ProgressOrigin progress_origin;
  // The sample clock at the line.
  double since_ms = 0;
  // The game's last-lap time before it could know of this lap.
  int32_t game_last_lap_ms = 0;
};

struct SelectedLap {
  int32_t number = 0;
  std::optional<double> time_ms;
};

// The driver's session as it unfolds. It belongs to one thread; what leaves it are copies.
//
// `step` ("session/step.h") advances it sample by sample. A lap is first `lap`, then
// `pending_lap`, then a record in `laps`. "session/reference.h" has the driver's choices.
struct LiveSession {
  std::string session_id;
  // Rises with every change that the snapshot shows.
  uint64_t revision = 1;
  SessionState state = SessionState::waiting;

  // What the game last said.
  std::optional<std::string> session_key;
  std::optional<int32_t> car_code;
  std::optional<games::TrackHint> track_hint;
  std::optional<int32_t> game_lap_count;
  int32_t game_last_lap_ms = -1;
  std::optional<uint64_t> last_timing_sample;
  std::optional<track::Point> last_driving_position;
  // From the line until the game's lap time has started over, the lap runs on the sample clock.
  bool awaiting_game_clock = false;

  RunningLap lap;
  std::optional<PendingLap> pending_lap;
  std::vector<LapRecord> laps;
  // Of `laps`; to be reset by whoever changes them.
  std::optional<LapStatistics> statistics;
  SectorTimer sectors;

  std::optional<DeltaReference> reference;
  std::vector<ReferenceTracePoint> reference_trace;
  std::optional<std::string> reference_lap_id;
  ReferenceMode reference_mode = ReferenceMode::best;
  // The driver's pick, for the mode `selected`. The id comes first when both are given.
  std::optional<SelectedLap> selected_reference;
  std::optional<std::string> selected_reference_lap_id;
  // The reference came from the store, and no lap of this session replaces it.
  bool explicit_reference = false;

  track::TrackLibrary track_library;
  std::vector<track::DetectionCandidate> detection_candidates;
  uint64_t detection_tick = 0;
  std::optional<track::TrackRecord> current_track;
  std::optional<track::TrackLine> track_line;
  // The current track is a guess that no whole lap has confirmed yet.
  bool track_probable = false;
};

LiveSession new_session(track::TrackLibrary library, const Settings& settings);

// What a session that starts over does with the track of the one before.
enum class TrackOnReset : uint8_t {
  // Nothing says that the car is still there: the new session finds its own track, and until then
  // has none, so that no lap of it is measured on another track's line.
  forget,
  // The game has only now named the session that was being driven, or the driver starts over
  // where the car stands.
  keep,
};

// Starts a new session in place: new id, no laps, no reference. The car stays.
SessionStarted reset_session(LiveSession& session, const Settings& settings,
                             TrackOnReset track = TrackOnReset::forget);

enum class LapStart : uint8_t { whole, partial };

// Abandons the running lap and begins another.
void start_lap(LiveSession& session, LapStart start, std::optional<double> fuel_level);

// Makes the record the confirmed current track. Sector times survive unless the layout changes.
void set_current_track(LiveSession& session, track::TrackRecord record,
                       const std::vector<double>& default_sectors);

void forget_track(LiveSession& session);

// Forgets how long the car has followed each track.
void restart_track_detection(LiveSession& session);

// To be called after `track_library` was changed in place.
void reload_track_library(LiveSession& session, const Settings& settings);

// Times the laps with these boundaries, cleaned as the library keeps them, or with the default ones
// when there are none, and stores them with the current track. False, and nothing changes, when
// the track cannot keep that many.
bool set_track_sectors(LiveSession& session, std::vector<double> boundaries,
                       const Settings& settings);

// "Unknown Track", the track's name, or the name and " (?)" while it is only probable.
std::string track_display_name(const LiveSession& session);

// The first finished lap with this id, or null. The pointer lasts until the next step.
const LapRecord* find_lap(const LiveSession& session, std::string_view lap_id);

// Moves a finished lap's trace out of the session, together with a copy of its analysis.
std::optional<std::pair<analysis::LapTrace, analysis::LapAnalysis>> take_lap_trace(
    LiveSession& session, std::string_view lap_id);

}  // namespace corvane::session
