#include "session/step.h"

#include <cmath>

#include "analysis/trace_builder.h"
#include "session/channels.h"
#include "session/lap_completion.h"
#include "session/lap_progress.h"
#include "session/lap_timing.h"
#include "session/tick.h"
#include "session/track_learning.h"

namespace corvane::session {
namespace {

void follow_track_hint(LiveSession& session, const Tick& tick) {
  if (tick.input.track_hint) {
    session.track_hint = tick.input.track_hint;
  }
}

// Returns whether the session was started over.
bool follow_session_key(LiveSession& session, const Tick& tick, SessionUpdates& updates) {
  const std::optional<std::string>& key = tick.input.session_key;
  if (!key || key == session.session_key) {
    return false;
  }
  // The first key names the session that was already being driven, on the track found so far.
  const TrackOnReset track = session.session_key ? TrackOnReset::forget : TrackOnReset::keep;
  session.session_key = key;
  updates.emplace_back(reset_session(session, tick.settings, track));
  return true;
}

void follow_car(LiveSession& session, const Tick& tick, bool started_over,
                SessionUpdates& updates) {
  const int32_t car_code = tick.input.car_code;
  if (car_code == 0 || car_code == session.car_code) {
    return;
  }
  const bool first_car = !session.car_code;
  session.car_code = car_code;
  if (first_car) {
    updates.emplace_back(SessionStarted{.session_id = session.session_id, .car_code = car_code});
  } else if (!started_over) {
    updates.emplace_back(reset_session(session, tick.settings));
  }
}

SessionState state_of(const games::SessionInput& input) {
  if (input.loading) {
    return SessionState::loading;
  }
  if (input.paused) {
    return SessionState::paused;
  }
  if (!input.on_track) {
    return SessionState::waiting;
  }
  return input.lap_count > 0 ? SessionState::lap_running : SessionState::on_track;
}

void follow_phase(LiveSession& session, const Tick& tick) {
  const SessionState state = state_of(tick.input);
  if (state == session.state) {
    return;
  }
  if (state == SessionState::loading) {
    restart_track_detection(session);
  }
  session.state = state;
  ++session.revision;
}

// Some games send several packets for each update of their timing.
bool brings_new_timing(const LiveSession& session, const Tick& tick) {
  return !tick.input.timing_sample || tick.input.timing_sample != session.last_timing_sample;
}

void drive_on(LiveSession& session, const Tick& tick, const normalized::NormalizedFrame& frame,
              bool new_timing) {
  RunningLap& lap = session.lap;
  advance_lap_clock(session, tick);
  lap.accumulate(tick.input, frame, tick.dt_s);
  if (const std::optional<track::Point> position = tick.position()) {
    if (new_timing) {
      lap.store_sample(tick.input);
    }
    lap.mark_surfaces(*position, tick.input.wheel_frame, frame);
  }
}

void heed_invalid_flag(LiveSession& session, const Tick& tick) {
  if (tick.driving() && tick.input.lap_invalid) {
    session.lap.invalidated_by_game = true;
  }
}

void remember_timing_sample(LiveSession& session, const Tick& tick) {
  if (tick.fresh()) {
    session.last_timing_sample = tick.input.timing_sample;
  }
}

void record_trace(LiveSession& session, const Tick& tick,
                  const normalized::NormalizedFrame& frame) {
  if (tick.running()) {
    RunningLap& lap = session.lap;
    // The gear of the lap's samples, so that the two agree. The frame's cannot tell reverse from
    // neutral while GT7's in-gear bit is clear, as it is during a shift.
    const double gear = std::isnan(frame[slot::transmission_gear])
                            ? no_value
                            : static_cast<double>(tick.input.gear);
    analysis::push_trace_sample(lap.trace, frame, lap.elapsed_ms, lap.distance_m, gear);
  }
}

}  // namespace

SessionUpdates step(LiveSession& session, const games::SessionInput& input,
                    normalized::NormalizedFrame& frame, const Settings& settings, double dt_s,
                    double now_ms) {
  // An interval that is not a forward step of time would carry the lap's clock and distance off.
  const double interval_s = std::isfinite(dt_s) && dt_s > 0.0 ? dt_s : 0.0;
  const Tick tick{.input = input, .settings = settings, .dt_s = interval_s, .now_ms = now_ms};
  SessionUpdates updates;

  // Which session, car and phase this sample belongs to.
  follow_track_hint(session, tick);
  const bool started_over = follow_session_key(session, tick, updates);
  // After a new session the first sample always brings new timing.
  const bool new_timing = brings_new_timing(session, tick);
  follow_car(session, tick, started_over, updates);
  follow_phase(session, tick);

  // Which lap is being driven, and what became of the one before.
  follow_lap_counter(session, tick, updates);
  heed_invalid_flag(session, tick);
  await_official_time(session, tick, updates);
  session.game_last_lap_ms = input.last_lap_ms;

  // The lap itself.
  notice_stop(session, tick);
  if (tick.running()) {
    notice_restart(session, tick);
    notice_rewind(session, tick);
    drive_on(session, tick, frame, new_timing);
  }

  // Where on the track the car is, and how it stands against the reference.
  guess_track(session, tick, updates);
  const DeltaReading reading = follow_progress(session, tick, frame, new_timing);
  write_channels(session, tick, reading, frame);

  remember_timing_sample(session, tick);
  record_trace(session, tick, frame);
  return updates;
}

}  // namespace corvane::session
