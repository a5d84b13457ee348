/*
 * Runs the demo race, either for the player alone or with a grid of rivals, and reports its order
 * and flags. line_up() builds the cars from the table of entrants, and step() advances them all,
 * lining up afresh once the player's race is over. Standings are worked out on demand from the
 * distances driven, while the flag depends only on the player's lap and place on the circuit.
 */
#include "games/demo/simulated_race.h"

#include <numeric>

#include "base/numbers.h"

namespace corvane::games {
namespace {

struct Entrant {
  std::string_view name;
  std::string_view team;
  int number;
  double pace;
  int pit_lap;
};

// In grid order. Everyone is made up.
constexpr Entrant entrants[] = {
    {"M. Halvorsen", "Northlight", 4, 1.016, 7},    {"T. Okabe", "Kestrel Racing", 17, 1.008, 6},
    {"L. Ferraz", "Serra Motorsport", 9, 1.011, 8}, {"A. Devereux", "Northlight", 5, 0.994, 4},
    {"J. Kowalik", "Ironbridge", 33, 0.988, 6},     {"You", "Corvane", 7, 1.0, 5},
    {"S. Marchetti", "Corvane", 8, 0.997, 7},       {"R. Adeyemi", "Kestrel Racing", 18, 1.004, 6},
    {"C. Lindqvist", "Ironbridge", 34, 0.985, 5},   {"B. Tavares", "Serra Motorsport", 10, 0.99, 8},
    {"N. Whitlock", "Meridian", 61, 0.978, 4},      {"E. Sandoval", "Meridian", 62, 0.972, 7}};
// Index into `entrants`, so it must follow the player's row if the table changes.
constexpr size_t player_entry = 5;
constexpr double grid_spacing_m = 14;
constexpr double rival_offset_m = 2.8;

constexpr int yellow_flag_lap = 3;

}  // namespace

SimulatedRace::SimulatedRace(const CarModel& model, Rules rules) : model_(&model), rules_(rules) {
  line_up();
}

// Replaces all the cars, so references taken from player() or cars() do not survive a new race.
void SimulatedRace::line_up() {
  ++number_;
  cars_.clear();
  for (size_t entry = 0; entry < std::size(entrants); ++entry) {
    RacePlan plan{.laps = rules_.laps, .pace = entrants[entry].pace};
    // The box lies just beyond the line that ends the pit lap, so a stop planned for the last lap
    // or later is dropped. In a race of 5 laps only the stops on lap 4 remain.
    if (rules_.pit_stop && entrants[entry].pit_lap < rules_.laps) {
      plan.pit_lap = entrants[entry].pit_lap;
    }
    if (entry == player_entry) {
      // The index the player's car is about to get: 5 among rivals, 0 when alone.
      player_index_ = cars_.size();
    } else if (rules_.rivals) {
      // Entries ahead of the player start nearer the line: entry 0 at −90 + 70 = −20 m, entry 11
      // at −174 m. The subtraction is done in double because an unsigned one would wrap for
      // entries behind the player.
      plan.start_m += (double{player_entry} - static_cast<double>(entry)) * grid_spacing_m;
      plan.line_offset_m = entry % 2 == 0 ? rival_offset_m : -rival_offset_m;
    } else {
      continue;
    }
    cars_.emplace_back(*model_, plan);
  }
}

void SimulatedRace::step() {
  if (player().race_over()) {
    line_up();
  }
  for (SimulatedCar& car : cars_) {
    car.step();
  }
}

std::vector<CarStanding> SimulatedRace::standings() const {
  std::vector<CarStanding> standings = standings_in_grid_order();
  std::ranges::sort(standings, {}, &CarStanding::position);
  return standings;
}

std::vector<CarStanding> SimulatedRace::standings_in_grid_order() const {
  std::vector<size_t> order(cars_.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Negated, so that the car that has driven furthest comes first.
  sort_total(order, [&](size_t index) { return -cars_[index].state().distance_m; });

  // There is at least one car, since line_up() adds the player under any rules.
  const double leader_m = cars_[order.front()].state().distance_m;
  const auto if_set = [](double time_ms) {
    return if_finite(normalized::lap_time_or_absent(time_ms));
  };
  std::vector<CarStanding> standings(order.size());
  uint32_t position = 0;
  double gap_ahead_ms = 0;
  for (const size_t index : order) {
    const CarState& car = cars_[index].state();
    // A lone car has index 0, which would pick the first entrant's name instead of the player's.
    const Entrant& entrant = entrants[rules_.rivals ? index : player_entry];
    // The gap is the difference between the model's times for the two distances, so it allows for
    // where on the circuit the cars are.
    const double gap_ms =
        std::round(model_->time_to_ms(leader_m) - model_->time_to_ms(car.distance_m));
    // Cars are visited by position but stored by grid index. The interval is the gap less that of
    // the car ahead: gaps of 0, 1200 and 1500 ms give intervals of 0, 1200 and 300.
    standings[index] = {
        .position = ++position,
        .name = std::string(entrant.name),
        .team = std::string(entrant.team),
        .number = std::to_string(entrant.number),
        .laps = saturate<uint32_t>(car.lap - 1),
        .last_lap_ms = if_set(car.last_lap_ms),
        .best_lap_ms = if_set(car.best_lap_ms),
        .gap_ms = gap_ms,
        .laps_down = saturate<uint32_t>((leader_m - car.distance_m) / Circuit::demo().length_m()),
        .interval_ms = gap_ms - gap_ahead_ms,
        .in_pit = car.in_pit_lane,
        .pit_stops = saturate<uint32_t>(car.pit_stops),
        .tyre = std::string(compound_of(car)),
        .tyre_age_laps = saturate<uint32_t>(car.tyre_age_laps),
        .player = index == player_index_,
        .lap_fraction = static_cast<float>(car.lap_fraction),
        .x = static_cast<float>(car.place.x),
        .z = static_cast<float>(car.place.z),
    };
    gap_ahead_ms = gap_ms;
  }
  return standings;
}

normalized::RaceFlag SimulatedRace::flag() const {
  using normalized::RaceFlag;
  const CarState& car = player().state();
  // The end is left out, so yellow up to 0.5 and green from 0.5 on lap 3 meet without overlapping.
  const auto shown = [&](int lap, double from, double to) {
    return car.lap == lap && car.lap_fraction >= from && car.lap_fraction < to;
  };
  if (player().finished()) {
    return RaceFlag::checkered;
  }
  if (shown(yellow_flag_lap, 0.35, 0.5)) {
    return RaceFlag::yellow;
  }
  return shown(1, 0, 0.15) || shown(yellow_flag_lap, 0.5, 0.6) ? RaceFlag::green : RaceFlag::none;
}

std::string_view compound_of(const CarState& car) {
  return car.pit_stops == 0 ? "Soft" : "Medium";
}

}  // namespace corvane::games
