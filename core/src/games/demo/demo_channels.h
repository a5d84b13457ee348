#pragma once

#include <span>

#include "games/demo/simulated_race.h"

namespace corvane::games {

// The player's car in every numeric channel that some game other than GT7 sends.
normalized::NormalizedFrame demo_channels(const SimulatedRace& race,
                                          std::span<const CarStanding> standings);

}  // namespace corvane::games
