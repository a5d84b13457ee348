/*
 * Keeps one session's race state in a RaceTracker and returns what each call has to report as a
 * RaceUpdate. For a sample, standings_update first remembers the plausible values, then follows
 * the clock and the pit lane, and last decides whether an observation is due. Laps, clock jumps
 * and the end come in through their own functions. Two clocks run side by side: Unix time only
 * stamps events and observations, while the sample clock measures stops and intervals.
 */
#include "session/race_tracker.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/uuid.h"

namespace corvane::session {
namespace {

constexpr int32_t max_lap = 1'000'000;
constexpr double max_speed_mps = 150.0;
constexpr double standstill_mps = 1.0;
// After a longer silence the car may have left the pit lane and come back unseen.
constexpr double max_sample_gap_ms = 2000.0;
constexpr double observation_interval_ms = 5000.0;

bool is_lap_number(int32_t lap) {
  return lap >= 1 && lap <= max_lap;
}

// Lap and position come from the tracker as it stands, so it must be brought up to date first. The
// reference returned holds only until the next event is added to the same update.
SessionEvent& add_event(RaceUpdate& update, const RaceTracker& tracker, SessionEventKind kind,
                        int64_t at_ms) {
  SessionEvent& event = update.events.emplace_back();
  event.id = new_uuid();
  event.at_ms = at_ms;
  event.kind = kind;
  event.lap = tracker.lap;
  event.position = tracker.position;
  event.complete = kind != SessionEventKind::pit_entry && kind != SessionEventKind::pit_interrupted;
  return event;
}

RaceObservation observe(const RaceTracker& tracker, int64_t at_ms) {
  RaceObservation observation;
  observation.observed_at_ms = at_ms;
  observation.position = tracker.position;
  observation.standings = tracker.standings;
  observation.pit_signal_available = tracker.pit_signal_available;
  return observation;
}

// Each value replaces the old one only if it is plausible. A position of 1001 after 1, for
// instance, leaves 1 in place.
void remember_race_state(RaceTracker& tracker, const StandingsInput& input) {
  tracker.last_at_ms = input.at_ms;
  if (input.position && is_race_position(*input.position)) {
    tracker.position = input.position;
  }
  if (input.lap && is_lap_number(*input.lap)) {
    tracker.lap = input.lap;
  }
  if (input.in_pit != PitSignal::unknown) {
    tracker.pit_signal_available = true;
  }
  const auto placed = [](const games::CarStanding& car) {
    return car.position <= max_race_position;
  };
  // A list in which no car has a usable position leaves the earlier standings untouched, so they
  // are not lost to one bad sample.
  if (std::ranges::any_of(input.standings, placed)) {
    tracker.standings.assign(input.standings.begin(), input.standings.end());
    clean_standings(tracker.standings);
  }
}

// The next pit signal will only say where the car is, not that it went in or out.
void lose_pit_signal(RaceTracker& tracker, int64_t at_ms, RaceUpdate& update) {
  // Taking the stop out of the tracker ensures that it is interrupted only once. With no stop open
  // there is no event, but the signal is still forgotten.
  if (const std::optional<PitStop> stop = std::exchange(tracker.pit_stop, std::nullopt)) {
    add_event(update, tracker, SessionEventKind::pit_interrupted, at_ms).stationary_ms =
        stop->stationary_ms;
  }
  tracker.last_in_pit = PitSignal::unknown;
}

// An interval counts as stationary when the car stood at both of its ends.
void time_standstill(PitStop& stop, std::optional<double> speed, double interval_ms) {
  // Written as a negated range so that NaN is refused too. The time gathered so far stays, but the
  // next interval cannot count, as its start is unknown.
  if (!speed || !(*speed >= 0.0 && *speed <= max_speed_mps)) {
    stop.standing_still = false;
    return;
  }
  // The first slow sample adds nothing and each further one adds its interval: three standing
  // samples a second apart give 2000 ms. A known speed also turns an absent total into 0, even
  // while the car moves.
  const bool stood = std::exchange(stop.standing_still, *speed <= standstill_mps);
  stop.stationary_ms =
      stop.stationary_ms.value_or(0.0) + (stood && stop.standing_still ? interval_ms : 0.0);
}

void pit_step(RaceTracker& tracker, const StandingsInput& input, double interval_ms,
              RaceUpdate& update) {
  if (input.in_pit == PitSignal::unknown) {
    lose_pit_signal(tracker, input.at_ms, update);
    return;
  }
  const PitSignal before = std::exchange(tracker.last_in_pit, input.in_pit);
  // Only a seen change from outside to inside opens a stop. After an unknown signal the car may
  // have been in the lane for any length of time, so no entry is made up.
  if (before == PitSignal::outside && input.in_pit == PitSignal::inside) {
    tracker.pit_stop.emplace().entry_time_ms = input.time_ms;
    add_event(update, tracker, SessionEventKind::pit_entry, input.at_ms);
  }
  if (!tracker.pit_stop) {
    return;
  }
  if (input.in_pit == PitSignal::inside) {
    time_standstill(*tracker.pit_stop, input.speed, interval_ms);
    return;
  }
  const PitStop stop = *std::exchange(tracker.pit_stop, std::nullopt);
  // Runs from the first sample inside to the first one outside.
  const double duration_ms = input.time_ms - stop.entry_time_ms;
  if (!(std::isfinite(duration_ms) && duration_ms >= 0.0)) {
    add_event(update, tracker, SessionEventKind::pit_interrupted, input.at_ms).stationary_ms =
        stop.stationary_ms;
    return;
  }
  SessionEvent& exit = add_event(update, tracker, SessionEventKind::pit_exit, input.at_ms);
  exit.duration_ms = duration_ms;
  exit.stationary_ms = stop.stationary_ms;
}

void follow_clock_and_pit_lane(RaceTracker& tracker, const StandingsInput& input,
                               RaceUpdate& update) {
  // The first sample, or the first after a reset, has no predecessor and gets an interval of 0.
  const double interval_ms = input.time_ms - tracker.prev_time_ms.value_or(input.time_ms);
  if (!std::isfinite(input.time_ms) || input.time_ms < 0.0 || interval_ms < 0.0) {
    lose_pit_signal(tracker, input.at_ms, update);
    // Forgetting the previous time lets the next sample start afresh, and the running time never
    // goes backwards.
    tracker.prev_time_ms.reset();
    return;
  }
  // The signal is dropped before the pit step, which then takes this sample as a first sighting.
  // The gap itself still counts towards the running time.
  if (interval_ms > max_sample_gap_ms) {
    lose_pit_signal(tracker, input.at_ms, update);
  }
  pit_step(tracker, input, interval_ms, update);
  tracker.running_time_ms += interval_ms;
  tracker.prev_time_ms = input.time_ms;
}

}  // namespace

RaceUpdate standings_update(RaceTracker& tracker, const StandingsInput& input) {
  RaceUpdate update;
  if (tracker.ended) {
    return update;
  }
  // Comes before the start event, so that this event already carries the first sample's lap and
  // position.
  remember_race_state(tracker, input);
  if (!std::exchange(tracker.started, true)) {
    add_event(update, tracker, SessionEventKind::session_started, tracker.session_start_ms);
  }
  follow_clock_and_pit_lane(tracker, input, update);

  std::optional<double>& observed_ms = tracker.last_observation_time_ms;
  // The first sample is observed at once. With a sample each second the next observation comes
  // with the sixth, when the running time has reached 5000 ms.
  if (!observed_ms || tracker.running_time_ms - *observed_ms >= observation_interval_ms) {
    update.observation = observe(tracker, input.at_ms);
    observed_ms = tracker.running_time_ms;
  }
  return update;
}

RaceUpdate lap_completed_update(RaceTracker& tracker, int64_t at_ms, const LapSummary& lap) {
  RaceUpdate update;
  const bool has_id = !lap.lap_id.empty();
  // The id is recorded only while the session runs. Laps with an empty id cannot be told apart, so
  // they skip the check for repeats.
  if (tracker.ended || (has_id && !tracker.reported_lap_ids.insert(lap.lap_id).second)) {
    return update;
  }
  if (is_lap_number(lap.number)) {
    tracker.lap = lap.number;
  }
  SessionEvent& event = add_event(update, tracker, SessionEventKind::lap_completed, at_ms);
  event.lap = lap.number;
  if (has_id) {
    event.lap_id = lap.lap_id;
  }
  return update;
}

RaceUpdate pit_interrupted_update(RaceTracker& tracker, int64_t at_ms) {
  RaceUpdate update;
  lose_pit_signal(tracker, at_ms, update);
  // Keeps the jump from being measured as an interval by the next sample.
  tracker.prev_time_ms.reset();
  return update;
}

RaceUpdate session_ended_update(RaceTracker& tracker, int64_t at_ms) {
  RaceUpdate update;
  if (std::exchange(tracker.ended, true)) {
    return update;
  }
  // An open stop is closed before the end event, which keeps the session's end last in the list.
  lose_pit_signal(tracker, at_ms, update);
  add_event(update, tracker, SessionEventKind::session_ended, at_ms);
  if (tracker.last_at_ms) {
    // Stamped with the time of the last sample, when the standings were seen, and not with that of
    // the end. Without any sample there is no observation.
    update.observation = observe(tracker, *tracker.last_at_ms);
  }
  return update;
}

}  // namespace corvane::session
