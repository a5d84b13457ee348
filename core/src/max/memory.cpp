/*
 * Keeps the lap history and tyre age in the state it is given: remember_lap adds to both, while
 * frame_reactions sets the age back to zero and answers a due reminder.
 */
#include "max/memory.h"

#include "normalized/frame.h"

namespace corvane::max {
namespace {

constexpr double refuel_liters = 1.0;

}  // namespace

void remember_lap(MaxState& state, std::span<const std::optional<double>> sector_times,
                  double time_ms, bool valid) {
  if (state.laps.size() >= remembered_laps_limit) {
    state.laps.erase(state.laps.begin());
  }
  state.laps.push_back({.sector_times = {sector_times.begin(), sector_times.end()},
                        .time_ms = time_ms,
                        .valid = valid});
  ++state.tyre_laps;
}

std::optional<MaxAnswer> frame_reactions(MaxState& state, FrameValues frame) {
  using engineer::PitLane;
  if (const auto pit = normalized::value_at(frame, slot::flags_in_pit_lane)) {
    const bool in = *pit >= 0.5;
    if (state.pit_state == PitLane::in && !in) {
      state.tyre_laps = 0;
    }
    state.pit_state = in ? PitLane::in : PitLane::out;
  }
  if (const auto fuel = normalized::value_at(frame, slot::fuel_level)) {
    // The level is compared with the last one reported: 40.0 to 41.5 resets the age, 40.0 to 40.8
    // does not. With pit_state at in or out, fuel has no say.
    if (state.last_fuel && *fuel > *state.last_fuel + refuel_liters &&
        state.pit_state == PitLane::not_reported) {
      state.tyre_laps = 0;
    }
    state.last_fuel = fuel;
  }
  const auto lap = normalized::value_at(frame, slot::timing_lap_count);
  if (lap && state.box_reminder && *lap >= *state.box_reminder) {
    // Cleared before the answer goes out, so later frames of the same lap stay silent.
    state.box_reminder.reset();
    state.last_answer = single_clip("f_box_now");
    return state.last_answer;
  }
  return std::nullopt;
}

}  // namespace corvane::max
