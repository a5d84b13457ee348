#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/describe.h"
#include "storage/progress.h"
#include "storage/store.h"

// How the user's corners developed over their latest sessions with one car on one track. Each
// session is represented by its fastest clean lap, and the corners are the braking zones of the
// newest such lap that has any: the reference.
namespace corvane::storage {

struct ProgressLap {
  std::string session_id;
  std::string lap_id;
  int32_t lap = 0;
  double time_ms = 0;
  int64_t started_ms = 0;  // Of the session.
  double length_m = 0;
};
JSON_RECORD(ProgressLap, (session_id, lap_id, lap, time_ms, started_ms, length_m))

struct CornerDefinition {
  int32_t zone = 0;     // Which of the reference's braking zones, counting from 1.
  double fraction = 0;  // Of the lap, where braking starts.
  double position_m = 0;
  // The corner's section runs from just before its braking to just before the next corner's.
  double from_fraction = 0;
  double to_fraction = 0;
};
JSON_RECORD(CornerDefinition, (zone, fraction, position_m, from_fraction, to_fraction))

struct CornerResult {
  int32_t zone = 0;
  std::optional<double> section_ms;
  std::optional<double> brake_point_m;  // On the reference's scale.
  std::optional<double> min_speed_kmh;
};
JSON_RECORD(CornerResult, (zone, section_ms, brake_point_m, min_speed_kmh))

struct SessionCorners {
  std::string session_id;
  int64_t started_ms = 0;
  std::string title;
  std::optional<ProgressLap> source;
  // Whether the lap is about as long as the reference. Only then do its corners have values.
  std::optional<bool> distance_compatible;
  std::vector<CornerResult> corners;  // One for each definition.
};
JSON_RECORD(SessionCorners, (session_id, started_ms, title, source, distance_compatible, corners))

struct CornerProgress {
  std::optional<ProgressLap> reference;
  std::vector<CornerDefinition> corners;
  std::vector<SessionCorners> sessions;  // Oldest first.
  bool truncated = false;                // Only the latest 50 sessions are here.
  bool corners_truncated = false;        // Only the first 50 corners are here.
};
JSON_RECORD(CornerProgress, (reference, corners, sessions, truncated, corners_truncated))

namespace corner_progress {

// Fails with `invalid_query` for a blank key or reversed time bounds.
StoreResult<CornerProgress> query(Store& store, const ProgressQuery& selection);

}  // namespace corner_progress
}  // namespace corvane::storage
