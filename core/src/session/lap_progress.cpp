#include "session/lap_progress.h"

namespace corvane::session {
namespace {

constexpr double delta_smoothing = 0.35;

DeltaReading measure(LiveSession& session, const Tick& tick) {
  RunningLap& lap = session.lap;
  const std::optional<DeltaReference>& reference = session.reference;
  if (reference && reference->fraction_table && tick.input.prefer_lap_fraction) {
    if (!tick.input.lap_fraction) {
      return {};
    }
    return delta_by_fraction(lap.live_delta, *reference, *tick.input.lap_fraction, lap.elapsed_ms,
                             tick.now_ms, delta_smoothing);
  }

  const std::optional<track::Point> position = tick.position();
  if (position && reference) {
    return delta_by_position(lap.live_delta, *reference, *position, lap.elapsed_ms, tick.now_ms,
                             delta_smoothing);
  }
  DeltaReading reading;
  if (position && session.track_line) {
    reading.progress = follow_line(*session.track_line, *position, lap.last_line_distance);
  }
  return reading;
}

DeltaReading previous_reading(const normalized::NormalizedFrame& frame) {
  DeltaReading reading;
  reading.delta_ms = normalized::value_at(frame, slot::delta_live);
  reading.progress = normalized::value_at(frame, slot::timing_lap_progress);
  reading.trend_ms_per_s = normalized::value_at(frame, slot::delta_trend);
  return reading;
}

void fill_in_from_game(DeltaReading& reading, const games::SessionInput& input) {
  if (!reading.progress && input.lap_fraction >= 0.0 && input.lap_fraction <= 1.0) {
    reading.progress = input.lap_fraction;
  }
  if (!reading.delta_ms) {
    reading.delta_ms = input.game_delta_ms;
  }
}

}  // namespace

DeltaReading follow_progress(LiveSession& session, const Tick& tick,
                             const normalized::NormalizedFrame& frame, bool new_timing) {
  RunningLap& lap = session.lap;
  DeltaReading reading;
  if (tick.running()) {
    reading = new_timing ? measure(session, tick) : previous_reading(frame);
    fill_in_from_game(reading, tick.input);
  }
  if (tick.driving() && !reading.progress) {
    reading.progress = lap.progress;
  }
  lap.progress = reading.progress;
  if (reading.progress && session.sectors.pass(*reading.progress, !lap.partial, lap.elapsed_ms)) {
    ++session.revision;
  }
  return reading;
}

}  // namespace corvane::session
