#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "games/car_standing.h"

// The time line of a race, as the race tracker hands it to storage.
namespace corvane::session {

// The store finds a session's end by the text "sessionEnded": these names are a stored format.
enum class SessionEventKind : uint8_t {
  session_started,
  lap_completed,
  pit_entry,
  pit_exit,
  // A pit stop whose exit was not seen.
  pit_interrupted,
  session_ended,
};
JSON_ENUM(SessionEventKind, "sessionStarted", "lapCompleted", "pitEntry", "pitExit",
          "pitInterrupted", "sessionEnded")

struct SessionEvent {
  std::string id;
  int64_t at_ms = 0;  // Unix time.
  SessionEventKind kind = SessionEventKind::session_started;
  std::optional<int32_t> lap;
  std::optional<std::string> lap_id;
  std::optional<uint32_t> position;
  // From pit entry to pit exit, and how much of that the car stood still.
  std::optional<double> duration_ms;
  std::optional<double> stationary_ms;
  // False for a pit stop that is still open or was cut short.
  bool complete = false;

  bool operator==(const SessionEvent&) const = default;
};
JSON_RECORD(SessionEvent,
            (id, at_ms, kind, lap, lap_id, position, duration_ms, stationary_ms, complete))

inline constexpr std::string_view telemetry_provenance = "normalizedTelemetry";

// The state of the race at one moment.
struct RaceObservation {
  int64_t observed_at_ms = 0;  // Unix time.
  std::optional<uint32_t> position;
  std::vector<games::CarStanding> standings;
  // The game tells when the car is in the pit lane, so no pit events means no stops.
  bool pit_signal_available = false;
  bool is_final = false;
  std::string provenance{telemetry_provenance};

  bool operator==(const RaceObservation&) const = default;
};
JSON_RECORD(RaceObservation,
            (observed_at_ms, position, standings, pit_signal_available, is_final, provenance))

struct RaceUpdate {
  std::vector<SessionEvent> events;
  std::optional<RaceObservation> observation;

  bool empty() const { return events.empty() && !observation; }
  bool operator==(const RaceUpdate&) const = default;
};
JSON_RECORD(RaceUpdate, (events, observation))

inline constexpr uint32_t max_race_position = 1000;

inline bool is_race_position(uint32_t position) {
  return position >= 1 && position <= max_race_position;
}

// Drops the cars placed beyond `max_race_position`, and clears times that are negative or not
// finite.
void clean_standings(std::vector<games::CarStanding>& standings);

}  // namespace corvane::session
