#pragma once

#include <array>
#include <cstdint>

#include "base/json/describe.h"

namespace corvane::games {

// The numbers and the names are stored in files and sent to peers.
enum class GameId : uint8_t { gt7, f1, forza, fh, ac, acc, acevo, ams2, lmu, iracing };
JSON_ENUM(GameId, "gt7", "f1", "forza", "fh", "ac", "acc", "acevo", "ams2", "lmu", "iracing")

inline constexpr std::array all_games{GameId::gt7, GameId::f1,     GameId::forza, GameId::fh,
                                      GameId::ac,  GameId::acc,    GameId::acevo, GameId::ams2,
                                      GameId::lmu, GameId::iracing};

}  // namespace corvane::games
