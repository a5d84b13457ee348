#pragma once

#include <cstdint>

#include "games/demo/simulated_race.h"
#include "games/game_id.h"
#include "games/sample.h"
#include "games/sample_pacer.h"
#include "games/setup_item.h"

namespace corvane::games {

// A simulated race as a game other than GT7 would report it, with exactly that game's channels:
// 60 samples for each second of driving, the same on every run.
class GameDemo {
 public:
  explicit GameDemo(GameId game, int race_laps = default_race_laps);

  Sample next_sample();

  const SimulatedRace& race() const { return race_; }
  GameId game() const { return game_; }
  uint64_t samples_made() const { return samples_made_; }

 private:
  GameId game_;
  SimulatedRace race_;
  SamplePacer pacer_;
  uint64_t samples_made_ = 0;
};

// The setup of the F1 demo's car.
const std::vector<SetupItem>& demo_setup();

}  // namespace corvane::games
