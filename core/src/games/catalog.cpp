/*
 * Parses the embedded game list once, on first use, and answers which channels a game has from one
 * letter per game in the channel table.
 */
#include "games/catalog.h"

#include "base/embedded.h"
#include "base/json.h"
#include "normalized/channels.h"

namespace corvane::games {

CORVANE_EMBEDDED(games_json)

namespace {

char availability(GameId game, size_t slot) {
  return normalized::channels()[slot].games.at(static_cast<size_t>(game));
}

}  // namespace

std::span<const GameInfo> catalog() {
  static const auto games = json::read<std::vector<GameInfo>>(as_text(games_json())).value();
  return games;
}

const GameInfo& game_info(GameId game) {
  // Unchecked indexing: the list must hold each game at its enum value.
  return catalog()[static_cast<size_t>(game)];
}

bool sends(GameId game, size_t slot) {
  return availability(game, slot) == 'D';
}

bool provides(GameId game, size_t slot) {
  return availability(game, slot) != '-';
}

}  // namespace corvane::games
