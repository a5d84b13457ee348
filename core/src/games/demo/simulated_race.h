#pragma once

#include <string_view>
#include <vector>

#include "games/car_standing.h"
#include "games/demo/simulated_car.h"

namespace corvane::games {

// The player's car, with or without a field of rivals. When one race is over the next begins.
class SimulatedRace {
 public:
  struct Rules {
    int laps = default_race_laps;
    bool rivals = false;
    bool pit_stop = false;
  };

  SimulatedRace(const CarModel& model, Rules rules);

  // Advances by `demo_step_s`.
  void step();

  const SimulatedCar& player() const { return cars_[player_index_]; }
  size_t player_index() const { return player_index_; }
  // In grid order.
  const std::vector<SimulatedCar>& cars() const { return cars_; }

  // Counts the races from 1.
  int number() const { return number_; }

  // By position.
  std::vector<CarStanding> standings() const;
  std::vector<CarStanding> standings_in_grid_order() const;

  normalized::RaceFlag flag() const;

 private:
  void line_up();

  const CarModel* model_;
  Rules rules_;
  std::vector<SimulatedCar> cars_;
  size_t player_index_ = 0;
  int number_ = 0;
};

// The tyres that a car is on: it starts on one compound and changes to another.
std::string_view compound_of(const CarState& car);

}  // namespace corvane::games
