#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/json/describe.h"
#include "games/game_id.h"

// The game catalogue of data/games.json.
namespace corvane::games {

enum class TransportKind : uint8_t { gt7_heartbeat, udp_listen, udp_request, shared_memory };
JSON_ENUM(TransportKind, "gt7Heartbeat", "udpListen", "udpRequest", "sharedMemory")

struct GameTransport {
  TransportKind kind = TransportKind::shared_memory;
  std::optional<uint16_t> port;      // Ours, or the game's for `udp_request`.
  std::optional<bool> configurable;  // For `udp_listen`: the game lets the driver choose the port.
};
JSON_RECORD(GameTransport, (kind, port, configurable), omitted("port configurable"))

struct GameInfo {
  GameId id = GameId::gt7;
  std::string name;
  std::string short_name;
  std::string publisher;
  GameTransport transport;
  std::vector<std::string> platforms;
  std::string setup_en;  // What to switch on in the game.
  std::string setup_pt;
};
JSON_RECORD(GameInfo, (id, name, short_name, publisher, transport, platforms, setup_en, setup_pt),
            renamed("short_name", "short"))

// In `GameId` order. The entries live as long as the program.
std::span<const GameInfo> catalog();
const GameInfo& game_info(GameId game);

// The game itself sends the channel in this slot.
bool sends(GameId game, size_t slot);

// The channel has values with this game: sent, derived or the system's own.
bool provides(GameId game, size_t slot);

}  // namespace corvane::games
