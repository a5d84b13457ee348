#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "games/car_standing.h"
#include "session/lap_summary.h"
#include "session/session_event.h"

// Turns the stream of samples into a race's time line: start and end, laps, pit stops, and the
// standings every few seconds. Implausible values are passed over, never reported.
namespace corvane::session {

enum class PitSignal : uint8_t { outside, inside, unknown };

// One sample's view of the race. While the timing is not fresh, only the two clocks are given.
struct StandingsInput {
  std::optional<double> speed;  // m/s
  // Borrowed for the call; empty when the game gives none.
  std::span<const games::CarStanding> standings;
  std::optional<int32_t> lap;
  std::optional<uint32_t> position;
  int64_t at_ms = 0;   // Unix time, which the events carry.
  double time_ms = 0;  // The sample clock, which measures the stops.
  PitSignal in_pit = PitSignal::unknown;
};

struct PitStop {
  double entry_time_ms = 0;
  // Nothing until the car's speed has been known during the stop.
  std::optional<double> stationary_ms;
  bool standing_still = false;
};

// The bookkeeping of one session. Make it as `RaceTracker{.session_start_ms = now}` and leave the
// rest to the functions below.
struct RaceTracker {
  int64_t session_start_ms = 0;  // Unix time.
  bool started = false;
  bool ended = false;

  // As last known; never cleared.
  std::optional<int32_t> lap = std::nullopt;
  std::optional<uint32_t> position = std::nullopt;
  std::vector<games::CarStanding> standings = {};
  std::set<std::string> reported_lap_ids = {};

  std::optional<int64_t> last_at_ms = std::nullopt;
  std::optional<double> prev_time_ms = std::nullopt;
  // The sum of the sample clock's forward steps.
  double running_time_ms = 0;
  std::optional<double> last_observation_time_ms = std::nullopt;

  bool pit_signal_available = false;
  PitSignal last_in_pit = PitSignal::unknown;
  std::optional<PitStop> pit_stop = std::nullopt;
};

// For every sample. The first one reports the session's start.
RaceUpdate standings_update(RaceTracker& tracker, const StandingsInput& input);

// A lap with an id is reported only once.
RaceUpdate lap_completed_update(RaceTracker& tracker, int64_t at_ms, const LapSummary& lap);

// For a jump of the sample clock, after which an open pit stop can no longer be timed.
RaceUpdate pit_interrupted_update(RaceTracker& tracker, int64_t at_ms);

// Gives the last standings too. The tracker reports nothing afterwards.
RaceUpdate session_ended_update(RaceTracker& tracker, int64_t at_ms);

}  // namespace corvane::session
