// Builds the GT7 track pack from the circuit catalogue.
#pragma once

#include <string>

#include "track/pack/catalogue.h"
#include "track/pack/format.h"

namespace corvane::track {

// One track for each usable configuration, sorted by name; whatever cannot be used is left out.
// A centre line in `installed` is preferred to the catalogue's coarser path.
TrackPack build_pack(const Catalogue& catalogue, const PathsById& installed, std::string built);

}  // namespace corvane::track
