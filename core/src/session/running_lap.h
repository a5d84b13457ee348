#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/lap_sample.h"
#include "analysis/trace_builder.h"
#include "games/session_input.h"
#include "normalized/frame.h"
#include "session/delta.h"
#include "track/geometry.h"
#include "track/surface_map.h"

namespace corvane::session {

// Half an hour at 60 Hz. A longer lap is still timed and counted, but stores no more samples.
inline constexpr size_t max_lap_samples = 108'000;

// How many samples were driven with the pedals each way.
struct PedalCounts {
  uint64_t samples = 0;
  uint64_t full_throttle = 0;
  uint64_t braking = 0;
  uint64_t coasting = 0;

  void add(uint8_t throttle, uint8_t brake);
};

// What measured a lap's progress. A lap whose track was found, or changed, while it was driven
// is measured again once its track is settled (`settle_lap_progress`).
struct ProgressOrigin {
  // The track whose line first placed the car.
  std::optional<std::string> track_id;
  // Every reading with a position came from that track's line.
  bool one_line = true;
  // Some came from the game's lap fraction or from the reference lap, which need no track.
  bool beside_track = false;

  // A reading with a position, on the line of the track `id`, or on none.
  void measured_on(std::optional<std::string_view> id);
};

// The lap being driven. Everything in here begins anew with each lap.
struct RunningLap {
  // Its start at the line was not seen.
  bool partial = true;
  // It began with a restart, so the game's lap time belongs to another attempt.
  bool restarted = false;
  bool invalidated_by_game = false;

  double elapsed_ms = 0.0;
  double distance_m = 0.0;
  double max_speed = 0.0;
  PedalCounts pedals;
  uint32_t drift_samples = 0;
  uint32_t rewinds = 0;
  uint32_t off_track_events = 0;
  bool off_track_now = false;
  std::optional<double> fuel_at_start;
  bool fuel_refilled = false;

  std::vector<analysis::LapSample> samples;
  analysis::LapTraceBuilder trace;
  track::SurfaceMap surfaces;
  std::optional<track::Point> surface_mark_position;

  // The last known share of the lap covered, 0 to 1.
  std::optional<double> progress;
  // Where the car was last placed along the track's line; used while there is no reference lap.
  std::optional<double> last_line_distance;
  // Where to find the car on the line while `last_line_distance` is not known.
  LineSearch line_search = LineSearch::near_start;
  ProgressOrigin progress_origin;
  LiveDelta live_delta;
  // Sample clock at which the car left the track for a menu.
  std::optional<double> stopped_since_ms;

  // Adds one running sample to the figures. A speed that is not finite adds nothing.
  void accumulate(const games::SessionInput& input, const normalized::NormalizedFrame& frame,
                  double dt_s);

  // Keeps the sample that was just accumulated. The input must have a position.
  void store_sample(const games::SessionInput& input);

  // Notes what each wheel is rolling on, for the track's surface map.
  void mark_surfaces(track::Point position, bool wheel_frame,
                     const normalized::NormalizedFrame& frame);

  // The track's line came, changed or went: the car is to be found on it again.
  void lose_place_on_line();

  // Forgets what was driven after `lap_time_ms` and counts the figures again from what is left.
  void rewind(double lap_time_ms);

  // The fall in fuel since the lap began (negative after a slight rise). Nothing when the game
  // reports no tank or the car was refuelled.
  std::optional<double> fuel_drop(const games::SessionInput& input) const;
};

}  // namespace corvane::session
