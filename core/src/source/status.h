#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "base/json/describe.h"
#include "games/game_id.h"
#include "protocol/packet_variant.h"

namespace corvane::source {

// The codes of channel `session.source`.
enum class DataSource : uint8_t { none, live, replay, demo };
JSON_ENUM(DataSource, "none", "live", "replay", "demo")

// The codes of channel `connection.state`.
enum class ConnectionState : uint8_t {
  disconnected,
  connecting,
  waiting_for_game,
  connected,
  decryption_error,
  udp_port_busy,
  connection_lost,
  packets_received,  // For the first second of a stream.
};
JSON_ENUM(ConnectionState, "DISCONNECTED", "CONNECTING", "WAITING_FOR_GAME", "CONNECTED",
          "DECRYPTION_ERROR", "UDP_PORT_BUSY", "CONNECTION_LOST", "PACKETS_RECEIVED")

struct ReplayStatus {
  std::string path;
  bool playing = false;
  double speed = 1.0;
  double position_ms = 0;
  double duration_ms = 0;

  bool operator==(const ReplayStatus&) const = default;
};
JSON_RECORD(ReplayStatus, (path, playing, speed, position_ms, duration_ms))

// The state of the link to the game, as the connection panel shows it. Each source builds its own;
// the engine adds `recording`.
struct EngineStatus {
  DataSource source = DataSource::none;
  ConnectionState state = ConnectionState::disconnected;
  std::optional<std::string> ps_ip;  // The console, or whatever machine runs the game.
  uint16_t local_port = 0;
  protocol::PacketMode mode = protocol::PacketMode::automatic;
  std::optional<protocol::PacketVariant> requested;
  std::optional<protocol::PacketVariant> packet_type;
  std::optional<int32_t> packet_id;
  uint64_t packets_received = 0;
  double packet_rate = 0;
  std::optional<uint64_t> last_packet_age_ms;
  uint64_t dropped_estimate = 0;
  double packet_loss_pct = 0;
  uint64_t heartbeats_sent = 0;
  std::optional<uint64_t> heartbeat_age_ms;
  uint64_t decrypt_errors = 0;
  uint64_t unknown_sizes = 0;
  uint64_t ignored_packets = 0;
  bool discovering = false;
  std::optional<std::string> message_key;
  std::optional<std::string> last_error;
  bool recording = false;
  std::optional<ReplayStatus> replay;
  games::GameId game = games::GameId::gt7;

  bool operator==(const EngineStatus&) const = default;
};
JSON_RECORD(EngineStatus,
            (source, state, ps_ip, local_port, mode, requested, packet_type, packet_id,
             packets_received, packet_rate, last_packet_age_ms, dropped_estimate, packet_loss_pct,
             heartbeats_sent, heartbeat_age_ms, decrypt_errors, unknown_sizes, ignored_packets,
             discovering, message_key, last_error, recording, replay, game))

}  // namespace corvane::source
