#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "normalized/channel_def.h"
#include "normalized/slots.h"

// The channel catalogue of data/channels.json. A channel's position is its slot in the frame; the
// generated "normalized/slots.h" names each one after its id, as in `slot::vehicle_speed`.
namespace corvane::normalized {

// All `channel_count` channels, in slot order. They live as long as the program.
std::span<const ChannelDef> channels();

// The slot of the channel with exactly this id.
std::optional<size_t> find_channel(std::string_view id);

}  // namespace corvane::normalized
