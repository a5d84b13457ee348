#pragma once

#include <memory>

#include "games/decoder.h"

// Automobilista 2 with its "Project CARS 2" UDP protocol. The latest packet of each type is kept,
// and each telemetry packet gives a sample. Names and track can take long to arrive.
namespace corvane::games::ams2 {

bool recognises(ByteView datagram);

std::unique_ptr<Decoder> make_decoder();

}  // namespace corvane::games::ams2
