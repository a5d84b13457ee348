// A circuit file lists a real circuit's centre line in driving order. Each row holds four numbers
// in metres, separated by commas: x, y, the width to the right and the width to the left.
#pragma once

#include <optional>
#include <string_view>

#include "track/world/pack.h"

namespace corvane::track {

// Lines that are not such rows are passed over. None for an unknown key, for too few rows and for
// an impossible width.
std::optional<WorldTrack> world_track_for_key(std::string_view key, std::string_view text);

}  // namespace corvane::track
