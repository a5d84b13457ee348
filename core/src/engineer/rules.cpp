/*
 * Turns telemetry frames into queued clips and at most one callout per frame. evaluate_rules sets
 * the clock, decides whether the memory starts afresh, skips frames that are off track or paused,
 * then runs the rules and ends with deliver. The rules pass nothing to each other but what they
 * leave in EngineerState, so their order counts: pit_lane settles the pit state that refuel and
 * the position rules read afterwards. Conditions that must last are kept as a start time in the
 * state, which is cleared or moved when the condition breaks.
 */
#include "engineer/rules.h"

#include <algorithm>

#include "engineer/frame_values.h"
#include "engineer/queue.h"

namespace corvane::engineer {
namespace {

using Tier = EngineerTier;
using normalized::NormalizedFrame;

constexpr double clock_back_ms = 1000;
constexpr double long_stop_ms = 5000;
constexpr double moving_mps = 10;
constexpr double cold_start_c = 50;
constexpr double steady_throttle_pct = 50;
constexpr double steady_brake_pct = 5;
constexpr double refuel_liters = 1.0;
constexpr double flag_hold_ms = 1500;
constexpr double position_hold_ms = 3000;
constexpr double position_call_every_ms = 45000;
constexpr double warm_tyres_c = 75;
constexpr double hot_tyres_c = 110;
constexpr double hot_tyres_for_ms = 20000;
constexpr double hot_brakes_c = 950;
constexpr double hot_brakes_for_ms = 10000;
constexpr double cold_brakes_c = 250;
constexpr double damage_step_pct = 10;

// Not the opposite of is_clear: a missing flag is neither set nor clear, so neither test fires on
// a channel that is absent.
bool is_set(std::optional<double> flag) {
  return flag && *flag >= 0.5;
}

bool is_clear(std::optional<double> flag) {
  return flag && *flag < 0.5;
}

double average(const std::array<double, 4>& values) {
  return (values[0] + values[1] + values[2] + values[3]) / 4;
}

// The largest of the values and 0.
double hottest(const std::array<double, 4>& values) {
  double largest = 0;
  for (const double value : values) {
    // fmax ignores a NaN operand, so one unreadable value does not hide the others.
    largest = std::fmax(largest, value);
  }
  return largest;
}

bool cooldown_running(const EngineerState& state, Clip key) {
  const auto& until = state.cooldowns[static_cast<size_t>(key)];
  return until && state.now < *until;
}

// Lets the once-per-stint clips be said again and restarts the heat timers. Cooldowns and
// once-per-session marks stay.
void new_stint(EngineerState& state) {
  state.said_this_stint.reset();
  state.tyres_hot_since.reset();
  state.brakes_hot_since.reset();
}

// A fresh memory at the frame's time, as if this frame came first.
void start_afresh(EngineerState& state, double now, std::optional<double> lap_count) {
  reset(state);
  // reset wipes the clock and the lap count, so both are put back after it. Without the count, the
  // next frame could not tell that the counter ran back.
  state.now = now;
  state.previous_lap_count = lap_count;
}

void start(EngineerState& state, const NormalizedFrame& frame) {
  state.started = true;
  const auto temperatures = four(frame, slot::tyres_fl_temperature);
  // Missing temperatures count as not cold, which selects geral_03.
  state.cold_tyres = temperatures && average(*temperatures) < cold_start_c;
  say_once(state, state.cold_tyres ? Clip::saida_02 : Clip::geral_03, Tier::important, true);
}

void pit_lane(EngineerState& state, const NormalizedFrame& frame) {
  constexpr double pit_call_cooldown_ms = 60000;
  const auto in_lane = channel(frame, slot::flags_in_pit_lane);
  if (!in_lane) {
    return;
  }
  const bool in = *in_lane >= 0.5;
  // Entry is called only after the car was seen outside the lane, so a first reading inside it
  // stays silent. A limiter that is not reported gives no call either.
  if (state.pit_state == PitLane::out && in && is_clear(channel(frame, slot::flags_pit_limiter))) {
    queue_with_cooldown(state, Clip::box_03, Tier::critical, true, pit_call_cooldown_ms);
  } else if (state.pit_state == PitLane::in && !in) {
    new_stint(state);
    queue_with_cooldown(state, Clip::box_04, Tier::important, true, pit_call_cooldown_ms);
    // Assumed, not measured. tyre_temperature clears it once the mean reaches 75.
    state.cold_tyres = true;
  }
  state.pit_state = in ? PitLane::in : PitLane::out;
}

void refuel(EngineerState& state, const NormalizedFrame& frame) {
  const auto fuel = channel(frame, slot::fuel_level);
  if (!fuel) {
    return;
  }
  // Where the pit lane is reported, leaving it begins the stint. Fuel stands in only while the
  // lane has never been reported: 20 to 21.5 liters between two readings counts, 20 to 20.8 does
  // not.
  if (state.previous_fuel && *fuel > *state.previous_fuel + refuel_liters &&
      state.pit_state == PitLane::not_reported) {
    new_stint(state);
  }
  state.previous_fuel = fuel;
}

void announce_flag(EngineerState& state, const NormalizedFrame& frame, int32_t flag) {
  using normalized::RaceFlag;
  constexpr double yellow_cooldown_ms = 30000;
  constexpr double green_cooldown_ms = 20000;
  constexpr double long_cooldown_ms = 60000;
  // False when no flag was announced before, so a green flag that comes first is silent.
  const auto was = [&](RaceFlag earlier) {
    return state.previous_announced_flag == static_cast<int32_t>(earlier);
  };
  switch (static_cast<RaceFlag>(flag)) {
    case RaceFlag::green:
      if (was(RaceFlag::yellow) || was(RaceFlag::double_yellow) || was(RaceFlag::red) ||
          was(RaceFlag::safety_car)) {
        queue_with_cooldown(state, Clip::bandeira_02, Tier::critical, true, green_cooldown_ms);
        // The mark outlives flags in between: safety car, yellow, then green still leads to the
        // brake check.
        if (state.safety_car_seen) {
          state.safety_car_seen = false;
          const auto brakes = brake_temperatures(frame);
          if (brakes && average(*brakes) < cold_brakes_c) {
            queue_clip(state, Clip::freio_02, Tier::important, false);
          }
        }
      }
      break;
    case RaceFlag::yellow:
    case RaceFlag::double_yellow:
      queue_with_cooldown(state, Clip::bandeira_01, Tier::critical, true, yellow_cooldown_ms);
      break;
    case RaceFlag::blue:
      queue_with_cooldown(state, Clip::bandeira_04, Tier::critical, true, long_cooldown_ms);
      break;
    case RaceFlag::checkered:
      final_laps(state, frame);
      break;
    case RaceFlag::red:
      // Has no cooldown; flags calls this only when the announced value changes.
      queue_clip(state, Clip::bandeira_05, Tier::critical, true);
      break;
    case RaceFlag::safety_car:
      state.safety_car_seen = true;
      queue_with_cooldown(state, Clip::bandeira_03, Tier::critical, true, long_cooldown_ms);
      break;
    default:
      break;
  }
}

// A value counts once it has held for 1.5 s.
void flags(EngineerState& state, const NormalizedFrame& frame) {
  const auto value = channel(frame, slot::session_flag);
  if (!value) {
    if (state.pending_flag) {
      // A gap in the readings discards the candidate, so it must hold its full time again. The
      // announced flag stays, so the same flag coming back is not repeated.
      state.pending_flag.reset();
      state.pending_flag_since = state.now;
    }
    return;
  }
  const auto flag = saturate<int32_t>(*value);
  // Any change restarts the hold. Green, 1 s of yellow, then green again announces nothing,
  // because yellow never reached 1.5 s and green is already announced.
  if (state.pending_flag != flag) {
    state.pending_flag = flag;
    state.pending_flag_since = state.now;
  }
  if (state.announced_flag == flag || state.now - state.pending_flag_since < flag_hold_ms) {
    return;
  }
  // Must be stored before announce_flag, which compares against it to see what the new flag
  // follows.
  state.previous_announced_flag = state.announced_flag;
  state.announced_flag = flag;
  announce_flag(state, frame, flag);
}

void fuel_margin(EngineerState& state, const NormalizedFrame& frame) {
  constexpr uint32_t after_laps = 2;
  const auto fuel_laps = channel(frame, slot::fuel_laps_remaining);
  const auto race_laps = channel(frame, slot::session_race_laps_remaining);
  if (!fuel_laps || !race_laps || *race_laps <= 0 || state.laps_counted < after_laps) {
    return;
  }
  // In laps, positive when the fuel ends before the race.
  const double shortfall = *race_laps - *fuel_laps;
  // Tested from the most pressing down, so a frame gives one shortfall clip at most. Each has its
  // own mark, so the message can still grow: 10 race laps on fuel for 9.5 gives combustivel_02,
  // and a later shortfall of 1 gives combustivel_04. With 1.2 laps of fuel for 1.5 laps, the
  // critical one wins.
  if (*fuel_laps < 1.3 && shortfall > 0.2) {
    say_once_per_stint(state, Clip::combustivel_03, Tier::critical, true);
  } else if (shortfall > 2) {
    say_once_per_stint(state, Clip::combustivel_05, Tier::important, false);
  } else if (shortfall > 0.8) {
    say_once_per_stint(state, Clip::combustivel_04, Tier::important, false);
  } else if (shortfall > 0.1) {
    say_once_per_stint(state, Clip::combustivel_02, Tier::important, false);
  }
  // An unknown race length becomes 0, which keeps the surplus clip silent.
  const double total_laps = channel(frame, slot::timing_total_laps).value_or(0);
  // Needs half a lap to spare and at least half the race done: with 20 laps in total and 10 to go,
  // fuel for 10.5 is enough.
  if (total_laps > 0 && *fuel_laps - *race_laps >= 0.5 && *race_laps <= total_laps / 2) {
    say_once(state, Clip::combustivel_01, Tier::info, false);
  }
}

void tyre_wear(EngineerState& state, const NormalizedFrame& frame) {
  constexpr double worn_out_pct = 90;
  constexpr double worn_pct = 75;
  constexpr double uneven_pct = 55;
  constexpr double uneven_by_pct = 12;
  constexpr std::array<Clip, 4> uneven_clips{Clip::pneu_04, Clip::pneu_05, Clip::pneu_06,
                                             Clip::pneu_07};
  const auto wear = four(frame, slot::tyres_fl_wear);
  if (!wear) {
    return;
  }
  // Used here as a plain maximum, of wear and not of heat.
  const double most = hottest(*wear);
  if (most >= worn_out_pct) {
    say_once_per_stint(state, Clip::box_01, Tier::critical, true);
  } else if (most >= worn_pct) {
    say_once_per_stint(state, Clip::pneu_08, Tier::important, false);
  }
  // Compares each tyre with the most worn of the other three, so at most one can stand out. Wear
  // of 60, 47, 45 and 44 flags the first, as 60 reaches 47 + 12; with 49 in place of 47 it would
  // not.
  for (size_t i = 0; i < wear->size(); ++i) {
    double others = 0;
    for (size_t j = 0; j < wear->size(); ++j) {
      others = j == i ? others : std::fmax(others, (*wear)[j]);
    }
    if ((*wear)[i] >= uneven_pct && (*wear)[i] >= others + uneven_by_pct) {
      say_once_per_stint(state, uneven_clips[i], Tier::important, false);
    }
  }
}

void tyre_temperature(EngineerState& state, const NormalizedFrame& frame) {
  constexpr double hot_cooldown_ms = 300000;
  const auto temperatures = four(frame, slot::tyres_fl_temperature);
  if (!temperatures) {
    return;
  }
  const double mean = average(*temperatures);
  if (mean > hot_tyres_c) {
    if (!state.tyres_hot_since) {
      state.tyres_hot_since = state.now;
    }
    // The mean has to stay above 110 for more than 20 s; a single reading at or below it starts
    // the wait again.
    if (state.now - *state.tyres_hot_since > hot_tyres_for_ms) {
      queue_with_cooldown(state, Clip::pneu_03, Tier::important, false, hot_cooldown_ms);
      state.tyres_hot_since.reset();
    }
  } else {
    state.tyres_hot_since.reset();
  }
  if (mean >= warm_tyres_c && state.cold_tyres) {
    state.cold_tyres = false;
    // Warm tyres are worth a word only if cold ones were an issue before: the cold start clip was
    // used, or the car left the pits. The cooldown entry serves as the trace of that exit, so its
    // mere presence counts, even long expired.
    if (state.said_this_session.test(static_cast<size_t>(Clip::saida_02)) ||
        state.cooldowns[static_cast<size_t>(Clip::box_04)]) {
      say_once_per_stint(state, Clip::pneu_01, Tier::info, false);
    }
  }
}

void brakes(EngineerState& state, const NormalizedFrame& frame) {
  constexpr double hot_cooldown_ms = 240000;
  const auto temperatures = brake_temperatures(frame);
  if (!temperatures) {
    return;
  }
  // One hot brake is enough here, while the tyres are judged by their mean.
  if (hottest(*temperatures) > hot_brakes_c) {
    if (!state.brakes_hot_since) {
      state.brakes_hot_since = state.now;
    }
    if (state.now - *state.brakes_hot_since > hot_brakes_for_ms) {
      queue_with_cooldown(state, Clip::freio_01, Tier::important, false, hot_cooldown_ms);
      state.brakes_hot_since.reset();
    }
  } else {
    state.brakes_hot_since.reset();
  }
}

void damage(EngineerState& state, const NormalizedFrame& frame) {
  constexpr double incident_cooldown_ms = 30000;
  // Stays empty when no damage channel is present, which keeps no report apart from a sum of 0.
  std::optional<double> sum;
  // Relies on the damage slots being numbered in one run between these two.
  for (size_t slot = slot::damage_front_wing_left; slot <= slot::damage_gearbox_wear; ++slot) {
    if (const auto value = channel(frame, slot)) {
      sum = sum.value_or(0) + *value;
    }
  }
  if (!sum) {
    return;
  }
  // The first sum and any drop, such as a repair, move the baseline without a call. Small rises
  // leave it alone and so add up: from a baseline of 5, 12 is silent and 15 speaks, then becomes
  // the new baseline.
  if (!state.damage_baseline || *state.damage_baseline > *sum) {
    state.damage_baseline = sum;
  } else if (*sum >= *state.damage_baseline + damage_step_pct) {
    queue_with_cooldown(state, Clip::incidente_03, Tier::critical, true, incident_cooldown_ms);
    state.damage_baseline = sum;
  }
}

void position_call(EngineerState& state, const NormalizedFrame& frame) {
  const auto value = channel(frame, slot::race_position);
  if (!value || *value < 1) {
    if (state.pending_position) {
      state.pending_position.reset();
    }
    // Moves along while the position is missing, so the hold cannot count that time.
    state.pending_position_since = state.now;
    return;
  }
  const auto position = saturate<int32_t>(*value);
  if (state.pending_position != position) {
    state.pending_position = position;
    state.pending_position_since = state.now;
  }
  if (state.announced_position == position ||
      state.now - state.pending_position_since < position_hold_ms) {
    return;
  }
  const auto old = state.announced_position;
  // Stored before the silent exits below, so a change on the first lap, in the pits or within 45 s
  // of the last call is absorbed and not announced late.
  state.announced_position = position;
  if (!old || state.laps_counted == 0 || state.pit_state == PitLane::in ||
      state.now - state.last_position_call_at < position_call_every_ms) {
    return;
  }
  state.last_position_call_at = state.now;
  Clip clip = Clip::posicao_02;
  // A lower number is a better place: 3 to 2 gives posicao_01, 3 to 1 gives posicao_03, and 2 to 4
  // keeps posicao_02.
  if (position < *old) {
    clip = position == 1 ? Clip::posicao_03 : Clip::posicao_01;
  }
  queue_clip(state, clip, Tier::important, false);
}

void battles(EngineerState& state, const NormalizedFrame& frame) {
  constexpr double battle_ms = 700;
  constexpr double near_ms = 1500;
  constexpr double clear_air_for_ms = 10000;
  constexpr double dropped_ms = 2000;
  constexpr double rearm_ms = 450;
  constexpr double attack_ms = 250;
  constexpr double long_battle_ms = 20000;
  constexpr double attack_speed_mps = 50;
  constexpr uint32_t attacks_per_battle = 3;
  constexpr double attack_cooldown_ms = 40000;
  const auto counting = [&](size_t slot) {
    const auto gap = channel(frame, slot);
    // A gap of 0 or less is treated as no car there.
    return gap && *gap > 0 ? gap : std::nullopt;
  };
  const auto ahead = counting(slot::race_gap_ahead);
  const auto behind = counting(slot::race_gap_behind);
  // Without a car on either side nothing changes, so a battle in progress is neither ended nor
  // extended by this frame.
  if (!ahead && !behind) {
    return;
  }
  const auto within = [&](double limit_ms) {
    return (ahead && *ahead < limit_ms) || (behind && *behind < limit_ms);
  };
  // A gap under 700 ms opens the battle and one car is enough. Between 700 and 1500 ms neither
  // timer is touched, so a gap that wavers around 700 does not end the battle.
  if (within(battle_ms)) {
    state.clear_air_since.reset();
    if (!state.battle_since) {
      state.battle_since = state.now;
    }
    if (behind && *behind < battle_ms) {
      state.pressured = true;
    }
  } else if (!within(near_ms)) {
    if (!state.clear_air_since) {
      state.clear_air_since = state.now;
    }
    if (state.now - *state.clear_air_since > clear_air_for_ms && state.battle_since) {
      // Said only if the pressure came from behind and that car is now more than 2 s back or gone.
      // The battle ends either way, and the next one gets a fresh count of attack calls.
      if (state.pressured && (!behind || *behind > dropped_ms)) {
        queue_clip(state, Clip::posicao_07, Tier::info, false);
      }
      state.battle_since.reset();
      state.pressured = false;
      state.attack_calls = 0;
    }
  }
  // The gaps must open to 450 ms before another attack call, well past the 250 ms that triggers
  // one, so hovering at the trigger does not repeat it.
  if (!within(rearm_ms)) {
    state.attack_armed = true;
  }
  const double speed = channel(frame, slot::vehicle_speed).value_or(0);
  if (state.battle_since && state.now - *state.battle_since >= long_battle_ms &&
      within(attack_ms) && !cooldown_running(state, Clip::posicao_06) && state.attack_armed &&
      speed > attack_speed_mps && state.attack_calls < attacks_per_battle &&
      state.pit_state != PitLane::in) {
    state.attack_armed = false;
    ++state.attack_calls;
    queue_with_cooldown(state, Clip::posicao_06, Tier::critical, true, attack_cooldown_ms);
  }
}

void race_positions(EngineerState& state, const NormalizedFrame& frame) {
  if (!is_race(frame)) {
    return;
  }
  // The first valid grid position is kept until a reset.
  if (!state.grid_position) {
    if (const auto grid = channel(frame, slot::session_starting_grid_position);
        grid && *grid >= 1) {
      state.grid_position = saturate<int32_t>(*grid);
    }
  }
  position_call(state, frame);
  battles(state, frame);
}

}  // namespace

std::optional<EngineerCallout> evaluate_rules(EngineerState& state, const NormalizedFrame& frame,
                                              double time_ms) {
  // Small steps back are tolerated: from 5000, a frame at 4000 keeps the memory and one at 3999
  // clears it.
  if (state.now > time_ms + clock_back_ms) {
    reset(state);
  }
  state.now = time_ms;

  const auto lap_count = channel(frame, slot::timing_lap_count);
  bool counter_went_back = false;
  if (lap_count) {
    // A frame without a count keeps the older one, so a counter that ran back is still noticed
    // across the gap.
    counter_went_back = state.previous_lap_count && *state.previous_lap_count > *lap_count;
    state.previous_lap_count = lap_count;
  }

  // Only an explicit report takes the car off the track; with both channels absent it counts as on
  // track.
  if (is_clear(channel(frame, slot::flags_on_track)) ||
      is_set(channel(frame, slot::flags_loading))) {
    if (!state.off_track_since) {
      state.off_track_since = state.now;
    }
    if (state.started && counter_went_back) {
      start_afresh(state, time_ms, lap_count);
      // start_afresh has just wiped this, and the stop is still going on.
      state.off_track_since = time_ms;
    }
    state.steady_since.reset();
    return std::nullopt;
  }
  // Read and cleared in one step, so a stop is judged once, on the first frame back. After 4 s the
  // memory stays, after 5 s it starts afresh.
  const auto off_since = std::exchange(state.off_track_since, std::nullopt);
  if (((off_since && state.now - *off_since >= long_stop_ms) || counter_went_back) &&
      state.started) {
    start_afresh(state, time_ms, lap_count);
  }

  const double speed = channel(frame, slot::vehicle_speed).value_or(0);
  if (is_set(channel(frame, slot::flags_paused))) {
    state.steady_since.reset();
    return std::nullopt;
  }
  const auto throttle = channel(frame, slot::inputs_throttle);
  const auto brake = channel(frame, slot::inputs_brake);
  // Missing pedals count as steady. Otherwise info clips, which need a steady stretch, could never
  // be delivered without those channels.
  if (!throttle || !brake || (*throttle > steady_throttle_pct && *brake < steady_brake_pct)) {
    if (!state.steady_since) {
      state.steady_since = state.now;
    }
  } else {
    state.steady_since.reset();
  }

  if (!state.started && speed > moving_mps) {
    start(state, frame);
  }
  // These three also run before the start, so pit state, fuel and flag are already known when the
  // car first moves. The rules after them wait for it.
  pit_lane(state, frame);
  refuel(state, frame);
  flags(state, frame);
  if (state.started) {
    fuel_margin(state, frame);
    tyre_wear(state, frame);
    tyre_temperature(state, frame);
    brakes(state, frame);
    damage(state, frame);
    race_positions(state, frame);
  }
  return deliver(state);
}

std::optional<std::array<double, 4>> brake_temperatures(const NormalizedFrame& frame) {
  return four(frame, slot::brakes_fl_temperature);
}

}  // namespace corvane::engineer
