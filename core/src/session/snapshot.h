#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/describe.h"
#include "session/lap_summary.h"
#include "session/sectors.h"
#include "session/settings.h"
#include "session/state.h"
#include "track/point.h"

namespace corvane::session {

struct LiveSession;

// What places the car on the reference lap: the game's lap fraction, or the car's position.
enum class ReferenceSource : uint8_t { game_distance, geometry };
JSON_ENUM(ReferenceSource, "gameDistance", "geometry")

struct ReferenceSnapshot {
  std::optional<std::string> lap_id;
  int32_t lap = 0;
  double time_ms = 0;
  ReferenceMode mode = ReferenceMode::best;
  ReferenceSource source = ReferenceSource::geometry;
};
JSON_RECORD(ReferenceSnapshot, (lap_id, lap, time_ms, mode, source))

// The reference lap every few metres, for drawing.
struct ReferenceTracePoint {
  float x = 0;
  float z = 0;
  float speed = 0;  // m/s
  uint8_t throttle = 0;
  uint8_t brake = 0;
  uint8_t gear = 0;
  float t = 0;  // Lap time in ms.
};
JSON_RECORD(ReferenceTracePoint, (x, z, speed, throttle, brake, gear, t))

struct TrackSnapshot {
  std::optional<std::string> id;
  std::string name;
  // No track is known yet: the next valid lap will teach one.
  bool learning = false;
  bool probable = false;
  std::vector<track::Point> points;
  double length_m = 0;
  // The boundaries in use, which may be the default ones.
  std::vector<double> sectors;
};
JSON_RECORD(TrackSnapshot, (id, name, learning, probable, points, length_m, sectors))

// Everything that the interface shows of a live session, copied out of it.
struct SessionSnapshot {
  uint64_t version = 0;  // The session's revision.
  std::string session_id;
  SessionState state = SessionState::waiting;
  std::vector<LapSummary> laps;
  std::optional<ReferenceSnapshot> reference;
  std::vector<ReferenceTracePoint> reference_trace;
  TrackSnapshot track;
  SectorSummary sectors;
  // The number of the fastest valid lap.
  std::optional<int32_t> best_lap;
};
JSON_RECORD(SessionSnapshot, (version, session_id, state, laps, reference, reference_trace, track,
                              sectors, best_lap))

SessionSnapshot snapshot(const LiveSession& session);

}  // namespace corvane::session
