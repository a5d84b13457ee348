#include "games/forza/horizon_races.h"

#include <cmath>

#include <fmt/core.h>

namespace corvane::games::forza {
namespace {

// A race clock that has gone back to less than this was restarted rather than rewound.
constexpr double race_start_s = 1;
constexpr double lap_start_ms = 500;
constexpr double same_grid_m = 150;
constexpr double at_line_m = 40;
constexpr double min_lap_ms = 10'000;
constexpr double min_finishing_speed_mps = 5;

// The race's last sample once more, as if the line had just been crossed.
Sample crossing_the_finish(Sample sample) {
  auto& values = sample.values;
  const double time_ms = std::round(values[slot::timing_current_lap_time_game]);
  sample.input.official_last_lap = {saturate<int32_t>(values[slot::timing_lap_count]), time_ms};
  values[slot::timing_lap_count] += 1;
  values[slot::timing_last_lap] = time_ms;
  values[slot::timing_best_lap] = std::fmin(values[slot::timing_best_lap], time_ms);
  values[slot::timing_current_lap_time_game] = 0;
  return sample;
}

}  // namespace

void HorizonRaces::add(Sample sample, std::optional<double> race_time_s,
                       std::vector<Sample>& samples) {
  // A restart sets the lap clock back with the race clock, and only the lap clock must agree
  // across samples.
  const bool restarted = race_ && race_time_s && *race_time_s < race_start_s &&
                         race_->time_s > race_start_s &&
                         sample.values[slot::timing_current_lap_time_game] < race_start_s * 1000;
  if (race_ && (!race_time_s || restarted)) {
    if (reached_finish(*race_)) {
      samples.push_back(crossing_the_finish(race_->latest));
    }
    race_.reset();
  }

  if (!race_time_s) {
    sample.values[slot::timing_lap_count] = 0;
  } else if (!race_) {
    begin_race(sample);
  }
  if (route_number_ > 0) {
    sample.input.session_key = fmt::format("route-{}", route_number_);
  }
  if (race_ && race_time_s) {
    const double lap_time_ms = sample.values[slot::timing_current_lap_time_game];
    if (lap_time_ms < lap_start_ms &&
        lap_time_ms < race_->latest.values[slot::timing_current_lap_time_game]) {
      race_->line = place_of(sample);
    }
    race_->latest = sample;
    race_->time_s = *race_time_s;
  }
  samples.push_back(std::move(sample));
}

// Runs of one route share a session, so that each has the others to be compared with.
void HorizonRaces::begin_race(const Sample& first) {
  race_ = Race{.latest = first};
  if (!grid_ || distance_m(*grid_, place_of(first)) > same_grid_m) {
    grid_ = place_of(first);
    ++route_number_;
  }
}

// An abandoned race ends like a finished one. On a circuit the place tells them apart; in a sprint
// only a car that had stopped does.
bool HorizonRaces::reached_finish(const Race& race) {
  const auto& values = race.latest.values;
  return values[slot::timing_current_lap_time_game] >= min_lap_ms &&
         values[slot::vehicle_speed] >= min_finishing_speed_mps &&
         (!race.line || distance_m(*race.line, place_of(race.latest)) <= at_line_m);
}

HorizonRaces::Place HorizonRaces::place_of(const Sample& sample) {
  return {sample.values[slot::motion_position_x], sample.values[slot::motion_position_z]};
}

double HorizonRaces::distance_m(Place a, Place b) {
  return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace corvane::games::forza
