#pragma once

#include <memory>
#include <optional>

#include "games/decoder.h"

// "Data Out" of Forza Motorsport and Forza Horizon. There is no header: the length tells the
// format.
namespace corvane::games::forza {

// Nothing for the short "Sled" format, which has neither position nor laps.
std::optional<GameId> recognise(ByteView datagram);

// For `GameId::forza` or `GameId::fh`.
std::unique_ptr<Decoder> make_decoder(GameId game);

}  // namespace corvane::games::forza
