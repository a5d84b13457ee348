/*
 * Decides what the race engineer says when a lap is completed and when the race ends.
 * `lap_callouts` checks the gaps and the start first, then the race distance, and for a valid,
 * measured lap the best lap, the trends and the sectors. The checks put clips in the queue of the
 * `EngineerState`, which also holds the counts and times that later laps are compared with.
 */
#include "engineer/frame_values.h"
#include "engineer/queue.h"
#include "engineer/rules.h"

namespace corvane::engineer {
namespace {

using Tier = EngineerTier;
using normalized::NormalizedFrame;

constexpr double new_best_by_ms = 50;
// Also the number of laps that the consistency check in `lap_trends` waits for.
constexpr size_t recent_laps_kept = 4;

void gap_trends(EngineerState& state, const NormalizedFrame& frame) {
  const auto ahead = channel(frame, slot::race_gap_ahead);
  // An absent gap is pushed too, because that clears the history. Without it, laps from before and
  // after the absence would count as consecutive.
  if (state.gap_ahead_trend.push(ahead.has_value(), ahead.value_or(0))) {
    queue_clip(state, Clip::posicao_05, Tier::important, false);
  }
  const auto behind = channel(frame, slot::race_gap_behind);
  if (state.gap_behind_trend.push(behind.has_value(), behind.value_or(0))) {
    queue_clip(state, Clip::posicao_04, Tier::important, false);
  }
}

void start_result(EngineerState& state, const NormalizedFrame& frame) {
  const auto position = channel(frame, slot::race_position);
  // The lap is already counted here, so 1 means the first one. Holding the grid place is enough:
  // from fifth on the grid, position 5 brings the clip and position 6 doesn't.
  if (state.laps_counted == 1 && position && *position >= 1 && state.grid_position &&
      saturate<int32_t>(*position) <= *state.grid_position) {
    say_once(state, Clip::largada_02, Tier::important, false);
  }
}

// True when the race is over.
bool race_distance(EngineerState& state, const session::LapSummary& lap,
                   const NormalizedFrame& frame) {
  constexpr double half_race_from_laps = 6;
  const double total = channel(frame, slot::timing_total_laps).value_or(0);
  if (total <= 0) {
    return false;
  }
  if (lap.number >= total) {
    final_laps(state, frame);
    return true;
  }
  if (total - 1 == lap.number) {
    say_once(state, Clip::volta_10, Tier::important, true);
  }
  // An odd distance is halved downwards: the call comes after lap 3 in races of 6 and of 7 laps.
  if (total >= half_race_from_laps && std::floor(total / 2) == lap.number) {
    say_once(state, Clip::volta_11, Tier::info, false);
  }
  return false;
}

// Returns whether the lap improved the best by more than 50 ms.
bool best_lap(EngineerState& state, double time_ms, bool race,
              std::span<const games::CarStanding> standings) {
  constexpr double best_cooldown_ms = 270000;
  constexpr uint32_t called_from_lap = 3;
  // The first timed lap has nothing to beat, so it is no improvement; `lap_callouts` stores it as
  // the best afterwards.
  if (!state.best_lap_ms) {
    return false;
  }
  const double best = *state.best_lap_ms;
  // With a best of 91,000 ms, 90,950 is not enough and 90,949 is. The smaller gain still becomes
  // the stored best.
  if (time_ms >= best - new_best_by_ms) {
    return false;
  }
  if (state.laps_counted >= called_from_lap) {
    bool beats_field = race && !standings.empty();
    for (const games::CarStanding& car : standings) {
      // A car without a best lap is no obstacle, but an equal time is.
      if (!car.player && car.best_lap_ms && !(time_ms < *car.best_lap_ms)) {
        beats_field = false;
      }
    }
    if (beats_field) {
      queue_with_cooldown(state, Clip::volta_02, Tier::important, false, best_cooldown_ms);
    } else {
      queue_with_cooldown(state, Clip::volta_01, Tier::info, false, best_cooldown_ms);
    }
  }
  // True also before the third lap, when nothing is queued, because `lap_trends` and `sectors`
  // hold back some clips on an improved lap.
  return true;
}

void lap_trends(EngineerState& state, double time_ms, double best, bool improved) {
  constexpr double quicker_by_ms = 150;
  constexpr double consistent_within = 1.006;
  constexpr double quicker_cooldown_ms = 900000;
  constexpr double consistent_cooldown_ms = 720000;
  constexpr double slow_cooldown_ms = 540000;
  constexpr double slow_above = 1.03;
  constexpr uint32_t slow_from_lap = 4;
  const auto& recent = state.recent_laps;
  const size_t n = recent.size();
  // `recent` already ends with this lap. 91,000, 90,800 and 90,600 qualify, as each is 200 ms
  // quicker than the one before.
  if (n >= 3 && recent[n - 2] < recent[n - 3] - quicker_by_ms &&
      recent[n - 1] < recent[n - 2] - quicker_by_ms && !improved) {
    queue_with_cooldown(state, Clip::volta_12, Tier::info, false, quicker_cooldown_ms);
  }
  // All four laps have to be close to the best: at 90,000 ms the limit is 90,540.
  const bool consistent = n == recent_laps_kept && std::ranges::all_of(recent, [&](double lap) {
                            return lap <= best * consistent_within;
                          });
  if (consistent) {
    if (!improved) {
      queue_with_cooldown(state, Clip::volta_04, Tier::info, false, consistent_cooldown_ms);
    }
    return;
  }
  // With a best of 90,000 ms, a lap above 92,700 is slow.
  if (time_ms > best * slow_above && state.laps_counted >= slow_from_lap) {
    queue_with_cooldown(state, Clip::volta_03, Tier::info, false, slow_cooldown_ms);
  }
}

void sectors(EngineerState& state, const session::LapSummary& lap, bool improved) {
  constexpr double quicker_by_ms = 150;
  constexpr double slower_by_ms = 400;
  constexpr uint32_t quicker_from_lap = 3;
  constexpr uint32_t slow_laps_in_a_row = 2;
  constexpr double sector_quicker_cooldown_ms = 450000;
  constexpr double sector_slow_cooldown_ms = 540000;
  constexpr std::array<Clip, 3> slow_clips{Clip::volta_05, Clip::volta_06, Clip::volta_07};
  const size_t count = lap.sector_times.size();
  // Only grows, so a lap with fewer sectors leaves the memory of the others alone.
  if (state.sector_best.size() < count) {
    state.sector_best.resize(count);
    state.sector_slow_count.resize(count, 0);
  }
  for (size_t i = 0; i < count; ++i) {
    const auto& time = lap.sector_times[i];
    // A sector without a usable time changes neither its best nor its count of slow laps.
    if (!time || !(*time > 0)) {
      continue;
    }
    auto& best = state.sector_best[i];
    uint32_t& slow = state.sector_slow_count[i];
    if (!best) {
      slow = 0;
      best = time;
      continue;
    }
    // With a best of 30,000 ms, 29,849 is quicker and 30,401 is slow; a time between these ends a
    // run of slow laps. So does a quicker one that isn't called because the whole lap improved or
    // it is too early.
    if (*time < *best - quicker_by_ms && !improved && state.laps_counted >= quicker_from_lap) {
      queue_with_cooldown(state, Clip::volta_08, Tier::info, false, sector_quicker_cooldown_ms);
      slow = 0;
    } else if (*time > *best + slower_by_ms) {
      ++slow;
      // Only the first three sectors have a clip. After it the count starts again, while a later
      // sector's count just goes on rising.
      if (i < slow_clips.size() && slow >= slow_laps_in_a_row) {
        queue_with_cooldown(state, slow_clips[i], Tier::info, false, sector_slow_cooldown_ms);
        slow = 0;
      }
    } else {
      slow = 0;
    }
    best = std::fmin(*best, *time);
  }
}

}  // namespace

bool GapTrend::push(bool present, double gap_ms) {
  constexpr double reopened_ms = 2500;
  constexpr double close_ms = 1500;
  constexpr double closing_per_lap_ms = 300;
  constexpr size_t kept = 3;
  // Forgets the gaps but not `announced`, so a gap that vanishes and returns isn't called a second
  // time.
  if (!present || !(gap_ms > 0)) {
    gaps_ms.clear();
    return false;
  }
  // Only a gap above 2500 ms allows another call, so one that hovers around 1500 ms isn't
  // announced again and again.
  if (gap_ms > reopened_ms) {
    announced = false;
  }
  gaps_ms.push_back(gap_ms);
  if (gaps_ms.size() > kept) {
    gaps_ms.erase(gaps_ms.begin(), gaps_ms.end() - kept);
  }
  if (gap_ms > close_ms || gaps_ms.size() < kept || announced) {
    return false;
  }
  const double a = gaps_ms[0];
  const double b = gaps_ms[1];
  const double c = gaps_ms[2];
  // The mean of two steps, each of which has to shrink the gap: 2000, 1600, 1400 gives (2000 -
  // 1400) / 2 = 300, just enough.
  if (a > b && b > c && (a - c) / 2 >= closing_per_lap_ms) {
    announced = true;
    return true;
  }
  return false;
}

void lap_callouts(EngineerState& state, const session::LapSummary& lap,
                  const NormalizedFrame& frame, std::span<const games::CarStanding> standings) {
  constexpr double invalid_cooldown_ms = 270000;
  // Comes before the check of `started`, so laps finished before the start are counted as well.
  ++state.laps_counted;
  if (!state.started) {
    return;
  }
  const bool race = is_race(frame);
  if (race) {
    gap_trends(state, frame);
    start_result(state, frame);
  }
  if (race_distance(state, lap, frame)) {
    return;
  }
  // Leaves before the best, the recent laps and the sectors are touched, so an invalid lap can't
  // distort later comparisons.
  if (!lap.valid) {
    if (lap.off_track_events != 0 || lap.invalid_reason) {
      queue_with_cooldown(state, Clip::volta_09, Tier::important, false, invalid_cooldown_ms);
    }
    return;
  }
  if (lap.estimated || !(lap.time_ms > 0)) {
    return;
  }
  const double t = lap.time_ms;
  const bool improved = best_lap(state, t, race, standings);
  // Includes this lap, while `state.best_lap_ms` keeps the old best until the end.
  const double best = state.best_lap_ms ? std::fmin(t, *state.best_lap_ms) : t;
  state.recent_laps.push_back(t);
  if (state.recent_laps.size() > recent_laps_kept) {
    state.recent_laps.erase(state.recent_laps.begin());
  }
  lap_trends(state, t, best, improved);
  sectors(state, lap, improved);
  state.best_lap_ms = best;
}

void final_laps(EngineerState& state, const NormalizedFrame& frame) {
  if (state.final_said) {
    return;
  }
  state.final_said = true;
  // Clears out what no longer matters, so that the closing clip doesn't queue behind it; critical
  // clips stay.
  state.queue.erase_if([](const QueuedClip& clip) { return clip.tier != Tier::critical; });
  const auto value = channel(frame, slot::race_position);
  // An unknown position becomes 0, which matches none of the cases below and keeps `final_01`.
  // Position 5 from third on the grid gives `final_04`, but from fifth it keeps `final_01` too.
  const int32_t position = value ? saturate<int32_t>(*value) : 0;
  Clip clip = Clip::final_01;
  if (position == 1) {
    clip = Clip::final_02;
  } else if (position == 2 || position == 3) {
    clip = Clip::final_03;
  } else if (position >= 4 && state.grid_position && position > *state.grid_position) {
    clip = Clip::final_04;
  }
  say_once(state, clip, Tier::important, true);
}

}  // namespace corvane::engineer
