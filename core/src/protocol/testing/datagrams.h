#pragma once

#include "base/bytes.h"
#include "protocol/packet.h"

namespace corvane::protocol::testing {

// The packet that a datagram of the game's holds. Throws when it is not GT7 telemetry.
Gt7Packet decrypted_packet(ByteView datagram);

}  // namespace corvane::protocol::testing
