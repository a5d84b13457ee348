#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "base/json/describe.h"
#include "session/lap_summary.h"

// What can happen in a live session. The JSON form is the notice that the interface gets.
namespace corvane::session {

// Also sent, with the same id as before, when the session's car first becomes known.
struct SessionStarted {
  std::string session_id;
  int32_t car_code = 0;  // 0 while unknown.

  bool operator==(const SessionStarted&) const = default;
};
JSON_RECORD(SessionStarted, (session_id, car_code))

struct LapCompleted {
  std::string session_id;
  LapSummary lap;

  bool operator==(const LapCompleted&) const = default;
};
JSON_RECORD(LapCompleted, (session_id, lap))

struct TrackLearned {
  std::string track_id;
  std::string name;

  bool operator==(const TrackLearned&) const = default;
};
JSON_RECORD(TrackLearned, (track_id, name))

struct TrackIdentified {
  std::string track_id;
  std::string name;
  // Guessed from a few seconds of driving; a whole lap has yet to confirm it.
  bool probable = false;

  bool operator==(const TrackIdentified&) const = default;
};
JSON_RECORD(TrackIdentified, (track_id, name, probable))

struct ReferenceUpdated {
  int32_t lap = 0;
  double time_ms = 0;

  bool operator==(const ReferenceUpdated&) const = default;
};
JSON_RECORD(ReferenceUpdated, (lap, time_ms))

using SessionUpdate =
    std::variant<SessionStarted, LapCompleted, TrackLearned, TrackIdentified, ReferenceUpdated>;
JSON_UNION(SessionUpdate, tagged("kind"), "sessionStarted", "lapCompleted", "trackLearned",
           "trackIdentified", "referenceUpdated")

using SessionUpdates = std::vector<SessionUpdate>;

}  // namespace corvane::session
