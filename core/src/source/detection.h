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
  // A port that cannot be opened is left out, with a warning in the log.
  explicit GameDetector(std::span<const uint16_t> ports);

  // Null until a game is recognised; then its source, which takes over the socket and what has
  // arrived on it. Never waits.
  std::unique_ptr<GameSource> poll();

  EngineStatus status() const;

 private:
  std::vector<UdpSocket> sockets_;
};

// Listens on these two ports and on that of Automobilista 2.
GameDetector start_detection(uint16_t f1_port, uint16_t forza_port);

}  // namespace corvane::source
