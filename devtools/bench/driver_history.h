#pragma once

#include <cstdint>

#include "storage/store.h"

namespace corvane::bench {

// The history of a driver with years of laps, as the program's own writers leave it: sessions of
// six games, most of them GT7, each game with tens of cars and tracks driven unevenly (a few
// often, most rarely), all the session types a game reports, sessions imported from friends,
// others from before contexts were captured or whose game was never told, contexts the driver
// corrected, favourites, titles and notes. The sessions start from `newest_start_ms` back over
// four years whatever their number, so that a range of dates matches the same share of every
// size.
//
// Writes `sessions` rows of `sessions`, without laps, in one transaction. The same arguments give
// the same rows in every build, except for the names and codes of GT7 cars, which come from the
// car table that the build embeds.
void seed_driver_history(storage::Store& store, int sessions, int64_t newest_start_ms);

}  // namespace corvane::bench
