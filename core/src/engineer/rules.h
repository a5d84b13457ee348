#pragma once

#include <array>
#include <optional>
#include <span>

#include "engineer/state.h"
#include "games/car_standing.h"
#include "normalized/frame.h"
#include "session/lap_summary.h"

// What the race engineer says, from the frames and the finished laps.
namespace corvane::engineer {

// For every published frame while the engineer is on: follows the car, queues what the frame calls
// for, then delivers. `time_ms` is the frame's time; a jump back of more than a second, the lap
// counter running backwards and a long stop off the track each start a fresh memory. Allocates
// nothing.
std::optional<EngineerCallout> evaluate_rules(EngineerState& state,
                                              const normalized::NormalizedFrame& frame,
                                              double time_ms);

// Front left, front right, rear left, rear right, when all four are present.
std::optional<std::array<double, 4>> brake_temperatures(const normalized::NormalizedFrame& frame);

// For every finished lap while the engineer is on; only queues.
void lap_callouts(EngineerState& state, const session::LapSummary& lap,
                  const normalized::NormalizedFrame& frame,
                  std::span<const games::CarStanding> standings);

// The race end, at most once between resets. Drops what is queued but critical.
void final_laps(EngineerState& state, const normalized::NormalizedFrame& frame);

}  // namespace corvane::engineer
