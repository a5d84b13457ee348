// A circuit file lists a real circuit's centre line in driving order. Each row holds four numbers
// in metres, separated by commas: x, y, the width to the right and the width to the left.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "base/file.h"
#include "track/world/pack.h"

namespace corvane::track {

// Lines that are not such rows are passed over. None for an unknown key, for too few rows and for
// an impossible width.
std::optional<WorldTrack> world_track_for_key(std::string_view key, std::string_view text);

// The circuits that `files` give, in their order.
WorldPack world_pack_of(std::span<const CircuitFile> files, std::string built);

// The same of the .csv files of a folder, each named after its circuit (Spa.csv), in byte order of
// their names as a refresh takes them. A folder that is not there gives no circuits.
Result<WorldPack> world_pack_of_folder(const Path& folder, std::string built);

}  // namespace corvane::track
