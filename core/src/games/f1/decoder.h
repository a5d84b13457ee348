#pragma once

#include <memory>

#include "games/decoder.h"

// F1 25. The latest packet of each kind is kept, and each car telemetry packet gives a sample,
// unless the player is only spectating.
namespace corvane::games::f1 {

// Format 2025, and the length that belongs to the packet's id.
bool recognises(ByteView datagram);

std::unique_ptr<Decoder> make_decoder();

}  // namespace corvane::games::f1
