#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "normalized/channel_def.h"
#include "normalized/slots.h"

// The channel catalogue of data/channels.json, which the build writes as C++: the table behind
// channels() and "normalized/slots.h", which names each slot after its channel's id, as in
// `slot::vehicle_speed`. A channel's position is its slot in the frame.
namespace corvane::normalized {

// All `channel_count` channels, in slot order. They live as long as the program.
std::span<const ChannelDef> channels();

// The slot of the channel with exactly this id.
std::optional<size_t> find_channel(std::string_view id);

}  // namespace corvane::normalized
