/*
 * Holds several UDP ports open at once and looks at the datagrams on each until one is recognised
 * as a game's. The socket and the batch just read then move into a new source, so the game's port
 * is never closed in between and its first datagrams are not lost.
 */
#include "source/detection.h"

#include "games/catalog.h"
#include "games/decoder.h"
#include "logging/log.h"

namespace corvane::source {
namespace {

constexpr logging::Target logger("corvane_core::games");

}  // namespace

GameDetector::GameDetector(std::span<const uint16_t> ports, uint16_t ams2_port) {
  for (const uint16_t port : ports) {
    listen(port);
  }
  if (listen(ams2_port)) {
    // Read back from the socket, because a requested port of 0 means that the system chose one.
    ams2_port_ = sockets_.back().port();
  }
}

bool GameDetector::listen(uint16_t port) {
  auto socket = UdpSocket::open(port);
  if (!socket) {
    logger.warn("game detection: cannot listen on UDP {}: {}", port, socket.error().text);
    return false;
  }
  sockets_.push_back(std::move(*socket));
  return true;
}

std::unique_ptr<GameSource> GameDetector::poll() {
  for (auto socket = sockets_.begin(); socket != sockets_.end(); ++socket) {
    // A failed receive counts as nothing received, so one bad socket does not keep the others from
    // being polled.
    auto received = socket->receive(Milliseconds(0)).value_or(std::vector<Datagram>());
    for (const Datagram& datagram : received) {
      const auto game = games::recognise(datagram.bytes);
      if (game && (game != games::GameId::ams2 || socket->port() == ams2_port_)) {
        // This moves the batch being looped over, so the function must return without touching
        // `datagram` again.
        auto source = listen_to(*game, std::move(*socket), std::move(received));
        sockets_.erase(socket);
        return source;
      }
      ++unrecognised_;
    }
  }
  return nullptr;
}

EngineStatus GameDetector::status() const {
  if (sockets_.empty()) {
    return {.source = DataSource::live,
            .state = ConnectionState::udp_port_busy,
            .message_key = "conn.msg.portBusy"};
  }
  return {.source = DataSource::live,
          .state = ConnectionState::waiting_for_game,
          .local_port = sockets_.front().port(),
          .unknown_sizes = unrecognised_,
          .discovering = true,
          .message_key = "conn.msg.detecting"};
}

GameDetector start_detection(uint16_t f1_port, uint16_t forza_port) {
  const uint16_t ams2_port = games::game_info(games::GameId::ams2).transport.port.value_or(0);
  return GameDetector(std::array{f1_port, forza_port}, ams2_port);
}

}  // namespace corvane::source
