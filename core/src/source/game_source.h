#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/clock.h"
#include "base/result.h"
#include "games/game_id.h"
#include "games/sample.h"
#include "source/status.h"
#include "source/udp_socket.h"

namespace corvane::source {

// The live telemetry of a game other than GT7. Not thread-safe.
class GameSource {
 public:
  virtual ~GameSource() = default;

  virtual games::GameId game() const = 0;

  // The samples that have arrived. While there is nothing it waits a few milliseconds, which is
  // what paces the engine's loop.
  virtual std::vector<games::Sample> poll(Instant now) = 0;

  // The samples that were held back for datagrams that will not come now: called once, when the
  // source is about to be closed.
  virtual std::vector<games::Sample> end(Instant /*now*/) { return {}; }

  // For a game that only has Windows shared memory: "conn.msg.windowsOnly", for ever.
  virtual EngineStatus status(Instant now) const = 0;
};

// `port` replaces the catalogue's: ours for a game that sends, the game's for one that must be
// asked at `address`. The error is a message key: "conn.msg.pcIpRequired", "conn.msg.portBusy" or
// "conn.msg.socketError".
Result<std::unique_ptr<GameSource>> open_source(games::GameId game, std::optional<uint16_t> port,
                                                std::optional<Ipv4Address> address);

// The source of a game that is already sending to `socket`, from which `received` were taken.
std::unique_ptr<GameSource> listen_to(games::GameId game, UdpSocket socket,
                                      std::vector<Datagram> received = {});

}  // namespace corvane::source
