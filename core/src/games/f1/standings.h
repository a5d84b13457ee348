#pragma once

#include <vector>

#include "games/car_standing.h"
#include "games/f1/packets.h"

namespace corvane::games::f1 {

// Every car taking part, by position. Gaps are given in races only: elsewhere they mean nothing.
std::vector<CarStanding> standings(const Packets& packets, size_t player);

}  // namespace corvane::games::f1
