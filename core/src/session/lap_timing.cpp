/*
 * Decides from the game's lap counter, lap time and the car's position when a lap begins, ends,
 * restarts or is cut back, and moves its clock. Crossing the line sets `awaiting_game_clock`,
 * which holds off rewind detection until the clock stage accepts the game's time again.
 * `notice_rewind` must run before `advance_lap_clock` in a step: it compares the game's time with
 * the elapsed time of the step before, which the clock stage overwrites.
 */
#include "session/lap_timing.h"

#include <utility>

#include "session/lap_completion.h"

namespace corvane::session {
namespace {

// A lap first seen this early was seen whole.
constexpr double whole_lap_start_ms = 1500.0;
// Smaller steps back of the game's lap time are jitter.
constexpr double rewind_margin_ms = 300.0;
// Past the line some games go on showing the old lap's time for a while.
constexpr double game_clock_margin_ms = 2000.0;
constexpr double restart_stop_ms = 2000.0;
constexpr double restart_jump_m = 30.0;

bool just_past_the_line(const Tick& tick) {
  const std::optional<double> game_lap_ms = tick.game_lap_ms();
  return game_lap_ms && *game_lap_ms < whole_lap_start_ms;
}

void join_lap(LiveSession& session, const Tick& tick) {
  const LapStart start = just_past_the_line(tick) ? LapStart::whole : LapStart::partial;
  start_lap(session, start, tick.input.fuel_level);
  session.game_last_lap_ms = tick.input.last_lap_ms;
}

// The finished lap must be closed before the next starts, since starting replaces the running lap.
// Leaving lap 0 records nothing, yet the new lap is whole.
void cross_line(LiveSession& session, const Tick& tick, int32_t finished_lap,
                SessionUpdates& updates) {
  if (finished_lap > 0) {
    close_lap(session, tick, finished_lap, updates);
  }
  start_lap(session, LapStart::whole, tick.input.fuel_level);
  session.awaiting_game_clock = true;
}

void jump_to_lap(LiveSession& session, const Tick& tick) {
  // A counter that falls from 7 to 1 with 400 ms on the clock starts a whole lap; a jump to 3
  // starts a partial one.
  const bool from_the_start = tick.input.lap_count == 1 && just_past_the_line(tick);
  session.pending_lap.reset();
  start_lap(session, from_the_start ? LapStart::whole : LapStart::partial, tick.input.fuel_level);
}

}  // namespace

void follow_lap_counter(LiveSession& session, const Tick& tick, SessionUpdates& updates) {
  const int32_t count = tick.input.lap_count;
  if (!tick.fresh() || count == session.game_lap_count) {
    return;
  }
  const std::optional<int32_t> before = std::exchange(session.game_lap_count, count);
  if (!before) {
    join_lap(session, tick);
    return;
  }
  // A move from 4 to 5 crosses the line, while 4 to 6 is a jump. Testing for a positive count
  // first keeps the subtraction from overflowing.
  if (count > 0 && count - 1 == *before) {
    cross_line(session, tick, *before, updates);
  } else {
    jump_to_lap(session, tick);
  }
  ++session.revision;
}

void notice_stop(LiveSession& session, const Tick& tick) {
  // Only the first stopped tick sets the time, so the stop is measured from its beginning.
  const bool mid_lap = tick.input.lap_count > 0 && tick.input.lap_count == session.game_lap_count;
  if (mid_lap && session.state == SessionState::waiting && session.last_driving_position &&
      !session.lap.stopped_since_ms) {
    session.lap.stopped_since_ms = tick.now_ms;
  }
}

void notice_restart(LiveSession& session, const Tick& tick) {
  // Cleared before the position is checked, so the stop is over even if the car returns without a
  // position.
  const std::optional<double> stopped_ms = std::exchange(session.lap.stopped_since_ms, {});
  const std::optional<track::Point> here = tick.position();
  if (!here) {
    return;
  }
  const std::optional<track::Point> there = std::exchange(session.last_driving_position, here);
  // Both limits must be met: 3 s away and 45 m of displacement is a restart, but 3 s and 10 m, or
  // 1 s and 45 m, continues the lap.
  if (stopped_ms && there && tick.now_ms - *stopped_ms >= restart_stop_ms &&
      track::distance(*there, *here) >= restart_jump_m) {
    start_lap(session, LapStart::partial, tick.input.fuel_level);
    // Set after `start_lap`, which would wipe it. Until another lap starts, it keeps this one on
    // the sample clock and out of rewind detection.
    session.lap.restarted = true;
    ++session.revision;
  }
}

void notice_rewind(LiveSession& session, const Tick& tick) {
  const std::optional<double> game_lap_ms = tick.game_lap_ms();
  const bool on_game_clock = !session.awaiting_game_clock && !session.lap.restarted;
  // At 42000 ms elapsed, a game time of 41800 passes as jitter, while 41000 cuts the lap back.
  if (!on_game_clock || !game_lap_ms || session.lap.elapsed_ms <= *game_lap_ms + rewind_margin_ms) {
    return;
  }
  if (just_past_the_line(tick)) {
    session.pending_lap.reset();
    start_lap(session, LapStart::whole, tick.input.fuel_level);
  } else {
    session.lap.rewind(*game_lap_ms);
    session.sectors.rewind(*game_lap_ms);
  }
  ++session.revision;
}

void advance_lap_clock(LiveSession& session, const Tick& tick) {
  RunningLap& lap = session.lap;
  const std::optional<double> game_lap_ms = tick.game_lap_ms();
  // Just past the line, with 16 ms elapsed, a game time of 91000 still belongs to the old lap and
  // sample intervals are added instead. Once the game shows at most 2000 ms more than the elapsed
  // time, it is accepted and the margin no longer applies to this lap.
  const bool trusted =
      game_lap_ms && !lap.restarted &&
      (!session.awaiting_game_clock || *game_lap_ms <= lap.elapsed_ms + game_clock_margin_ms);
  if (trusted) {
    session.awaiting_game_clock = false;
    lap.elapsed_ms = *game_lap_ms;
  } else {
    lap.elapsed_ms += 1000.0 * tick.dt_s;
  }
}

}  // namespace corvane::session
