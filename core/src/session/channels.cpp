/*
 * Works out the timing, delta, sector and fuel channels of one frame from the session's state and
 * the current tick. `write_channels` gets the lap statistics and the laps still to go first, then
 * hands them to one writer per group of channels. The writers calculate without checking for
 * missing inputs, and nearly all their results pass through `put`, which lets only finite numbers
 * into the frame.
 */
#include "session/channels.h"

#include <algorithm>
#include <cmath>

// A missing value is NaN throughout this file, so whatever is computed from it is missing too.
namespace corvane::session {
namespace {

using normalized::NormalizedFrame;

// With less than this left to drive, a fuel target per lap means nothing.
constexpr double min_laps_for_fuel_target = 0.05;

// A division by zero ends here as well: its infinity is written as a missing value.
void put(NormalizedFrame& frame, size_t channel, double value) {
  frame[channel] = finite_or(value, no_value);
}

void put(NormalizedFrame& frame, size_t channel, const std::optional<double>& value) {
  put(frame, channel, value.value_or(no_value));
}

// The value is computed before the condition is looked at, so the condition hides a result but
// does not prevent its calculation.
double when(bool condition, double value) {
  return condition ? value : no_value;
}

// Unlike a maximum, keeps a missing value missing.
double not_below_zero(double value) {
  // A comparison with NaN is false, so a missing value falls through to the second branch and is
  // returned as it is.
  return value <= 0.0 ? 0.0 : value;
}

// Keeps the statistics in the session and computes them again only when there are none or the
// settings no longer match. A change to `session.laps` is not noticed here, so it has to clear
// `session.statistics` itself. The reference returned points into the session.
const LapStatistics& current_statistics(LiveSession& session, const Settings& settings) {
  if (!session.statistics || !session.statistics->holds_under(settings)) {
    session.statistics = lap_statistics(session.laps, settings);
  }
  return *session.statistics;
}

void write_running_lap(const RunningLap& lap, bool on_screen, NormalizedFrame& frame) {
  put(frame, slot::timing_current_lap_time, when(on_screen, lap.elapsed_ms));
  put(frame, slot::timing_lap_distance, when(on_screen, lap.distance_m));

  // Without samples the divisor is NaN and all three shares are missing. Otherwise 30 of 120
  // samples give 25.
  const double samples = when(lap.pedals.samples > 0, static_cast<double>(lap.pedals.samples));
  const auto percent = [samples](uint64_t count) {
    return static_cast<double>(count) / samples * 100.0;
  };
  put(frame, slot::inputs_full_throttle_pct_lap, percent(lap.pedals.full_throttle));
  put(frame, slot::inputs_braking_pct_lap, percent(lap.pedals.braking));
  put(frame, slot::inputs_coasting_pct_lap, percent(lap.pedals.coasting));
}

void write_delta(const LiveSession& session, const DeltaReading& reading, NormalizedFrame& frame) {
  const double reference_ms = session.reference ? session.reference->lap_time_ms : no_value;
  put(frame, slot::timing_lap_progress, reading.progress);
  put(frame, slot::delta_live, reading.delta_ms);
  put(frame, slot::delta_trend, reading.trend_ms_per_s);
  put(frame, slot::timing_reference_lap, reference_ms);
  // Missing unless both parts are there: a reference of 90'000 ms and a delta of -250 ms predict
  // 89'750.
  put(frame, slot::timing_predicted_lap, reference_ms + reading.delta_ms.value_or(no_value));
}

void write_pace(const LapStatistics& statistics, NormalizedFrame& frame) {
  put(frame, slot::timing_session_best, statistics.best_ms);
  put(frame, slot::timing_last_vs_best, statistics.last_vs_best_ms);
  put(frame, slot::timing_rolling_avg_lap, statistics.rolling_average_ms);
  put(frame, slot::timing_lap_consistency, statistics.consistency_ms);
}

void write_sectors(const LiveSession& session, bool on_screen, NormalizedFrame& frame) {
  const SectorTimer& timer = session.sectors;
  const double sector_ms = session.lap.elapsed_ms - timer.sector_start_ms;
  // The index counts from 0, the channel from 1.
  put(frame, slot::timing_sector, when(on_screen, static_cast<double>(timer.current_index + 1)));
  put(frame, slot::timing_sector_time, when(on_screen, sector_ms));
  put(frame, slot::timing_best_sector_time, timer.best_times[timer.current_index]);

  double closed_ms = no_value;
  double closed_reference_ms = no_value;
  if (timer.last_closed) {
    closed_ms = timer.last_closed->time_ms;
    // Looks up the reference by the closed sector's own index; the current index may already be
    // that of another sector.
    closed_reference_ms = timer.reference_times[timer.last_closed->index].value_or(no_value);
  }
  put(frame, slot::timing_last_sector_time, closed_ms);
  put(frame, slot::timing_sector_delta, closed_ms - closed_reference_ms);

  double theoretical_best_ms = 0.0;
  for (const std::optional<double>& best_ms : timer.best_times) {
    // One sector without a best time turns the whole sum into NaN, so there is no total until
    // every sector has one.
    theoretical_best_ms += best_ms.value_or(no_value);
  }
  put(frame, slot::timing_theoretical_best, theoretical_best_ms);
}

// A lap count takes precedence over a time limit. On lap 4 of 10 with a quarter driven, 10 - 4 + 1
// - 0.25 = 6.75 laps remain; before the first lap it is the full distance.
double race_laps_remaining(const games::SessionInput& input, double progress,
                           double time_remaining_ms, double typical_lap_ms) {
  if (!input.on_track) {
    return no_value;
  }
  if (input.total_laps > 0) {
    const double total = input.total_laps;
    return input.lap_count > 0 ? not_below_zero(total - input.lap_count + 1.0 - progress) : total;
  }
  // A missing time is not below zero, so it passes this test; it then makes `laps` NaN, which the
  // last line reports as no value.
  if (input.lap_count <= 0 || time_remaining_ms < 0.0) {
    return no_value;
  }
  // The lap on which the time runs out is still driven to its end.
  const double covered = std::clamp(progress, 0.0, 1.0);
  // With 640'000 ms left, a typical lap of 100'000 ms and 0.4 of the lap driven, time runs out 6.8
  // laps from this lap's start. Seven laps are therefore driven in full, less the 0.4 already
  // covered: 6.6.
  const double laps = std::floor(time_remaining_ms / typical_lap_ms + covered) + 1.0 - covered;
  return when(std::isfinite(laps), not_below_zero(laps));
}

void write_fuel_use(const RunningLap& lap, const LapStatistics& statistics, const Tick& tick,
                    NormalizedFrame& frame) {
  const double used = not_below_zero(lap.fuel_drop(tick.input).value_or(no_value));
  put(frame, slot::fuel_used_this_lap, when(tick.lap_on_screen(), used));
  put(frame, slot::fuel_used_last_lap, statistics.fuel_last_lap);
  put(frame, slot::fuel_avg_all, statistics.fuel_average_all);
  put(frame, slot::fuel_avg3, statistics.fuel_average_3);
  put(frame, slot::fuel_avg5, statistics.fuel_average_5);
  put(frame, slot::fuel_avg_rolling, statistics.fuel_average_rolling);
  // Above zero when the last lap used more than the rolling average.
  put(frame, slot::fuel_trend, statistics.fuel_last_lap - statistics.fuel_average_rolling);
}

void write_fuel_strategy(const LapStatistics& statistics, double level, double laps_to_go,
                         NormalizedFrame& frame) {
  // With 10 litres, 2.5 a lap and 5 laps to go, the range is 4 laps and 12.5 litres are required.
  // That leaves -2.5 at the finish: a surplus of -1 lap, deficits of 2.5 litres and 1 lap, and a
  // target of 2 a lap. The surplus keeps its sign, while the deficits stop at 0.
  const double per_lap = statistics.fuel_average_rolling;
  const double range_laps = level / per_lap;
  put(frame, slot::fuel_laps_remaining, range_laps);
  put(frame, slot::fuel_time_remaining, range_laps * statistics.typical_lap_ms);

  const double required = per_lap * laps_to_go;
  const double at_finish = level - required;
  put(frame, slot::fuel_required_to_finish, required);
  put(frame, slot::fuel_projected_at_finish, at_finish);
  put(frame, slot::fuel_surplus_laps, at_finish / per_lap);
  put(frame, slot::fuel_deficit_liters, not_below_zero(-at_finish));
  put(frame, slot::fuel_deficit_laps, not_below_zero(-at_finish / per_lap));
  put(frame, slot::fuel_target_per_lap,
      when(laps_to_go > min_laps_for_fuel_target, level / laps_to_go));
}

}  // namespace

void write_channels(LiveSession& session, const Tick& tick, const DeltaReading& reading,
                    NormalizedFrame& frame) {
  const LapStatistics& statistics = current_statistics(session, tick.settings);
  // The frame is an input too: its remaining session time must be filled in before this call.
  // Without a progress reading the lap counts as just begun.
  const double laps_to_go =
      race_laps_remaining(tick.input, reading.progress.value_or(0.0),
                          frame[slot::session_time_remaining], statistics.typical_lap_ms);

  write_running_lap(session.lap, tick.lap_on_screen(), frame);
  write_delta(session, reading, frame);
  write_pace(statistics, frame);
  write_sectors(session, tick.lap_on_screen(), frame);
  write_fuel_use(session.lap, statistics, tick, frame);
  write_fuel_strategy(statistics, tick.input.fuel_level, laps_to_go, frame);
  put(frame, slot::session_race_laps_remaining, laps_to_go);
  // These two have a value on every tick, so they need no `put`.
  frame[slot::timing_laps_completed] = static_cast<double>(session.laps.size());
  frame[slot::session_state] = static_cast<uint8_t>(session.state);
}

}  // namespace corvane::session
