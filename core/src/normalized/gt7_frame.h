#pragma once

#include "normalized/frame.h"
#include "protocol/packet.h"

namespace corvane::normalized {

// Writes the packet's channels, absent where its variant lacks them, and clears those that
// `derived::update` fills in when a game leaves them out. The session's channels are not touched.
void from_gt7_packet(const protocol::Gt7Packet& packet, NormalizedFrame& frame);

}  // namespace corvane::normalized
