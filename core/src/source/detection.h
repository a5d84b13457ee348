#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "source/game_source.h"

namespace corvane::source {

// Listens for whichever game sends first.
class GameDetector {
 public:
  // `ports` are for the games whose packets have a mark or lengths of their own. Automobilista 2
  // sends only to `ams2_port`, and its packets bear no mark: one that comes to another port is
  // somebody else's that looks like it. A port that cannot be opened is left out, with a warning in
  // the log.
  GameDetector(std::span<const uint16_t> ports, uint16_t ams2_port);

  // Null until a game is recognised; then its source, which takes over the socket and what has
  // arrived on it. Never waits.
  std::unique_ptr<GameSource> poll();

  EngineStatus status() const;

  // Where Automobilista 2 is listened for; 0 when that port could not be opened.
  uint16_t ams2_port() const { return ams2_port_; }

 private:
  bool listen(uint16_t port);

  std::vector<UdpSocket> sockets_;
  uint16_t ams2_port_ = 0;
  // Datagrams that arrived and were taken for no game: a game set to a format we do not read
  // looks like this.
  uint64_t unrecognised_ = 0;
};

// Listens on these two ports and on that of Automobilista 2.
GameDetector start_detection(uint16_t f1_port, uint16_t forza_port);

}  // namespace corvane::source
