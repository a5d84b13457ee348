#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "games/sample.h"

// A sample as a recording holds it:
//   {"game_time_ms": ..., "values": [[channel id, number], ...], "input": {...},
//    "meta": [[key, text], ...], "standings": ...}
// Channels go by their ids, so a recording outlives changes to the catalogue.
namespace corvane::recorder {

// Values that are not finite are left out, and read back as absent.
std::string encode_sample(games::Sample sample);

// Channels and meta keys that this version does not know are dropped.
Result<games::Sample> decode_sample(std::string_view text);

}  // namespace corvane::recorder
