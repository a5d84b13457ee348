#pragma once

#include <cstdint>

#include "games/demo/simulated_race.h"
#include "protocol/packet.h"

namespace corvane::games {

// GT7's stream for a simulated car: 60 packets for each second of driving, the same on every run.
class Gt7Demo {
 public:
  explicit Gt7Demo(protocol::PacketVariant variant, int race_laps = default_race_laps);

  protocol::Gt7Packet next_packet();

  // The next packet, encrypted like a console's: pass `.bytes()` on.
  protocol::PacketBytes next_datagram();

  const SimulatedRace& race() const { return race_; }
  uint64_t packets_made() const { return packets_made_; }

 private:
  protocol::PacketVariant variant_;
  SimulatedRace race_;
  float steering_rad_ = 0;
  uint64_t packets_made_ = 0;
};

}  // namespace corvane::games
