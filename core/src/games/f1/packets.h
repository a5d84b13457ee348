#pragma once

#include <array>
#include <optional>

#include "games/context.h"
#include "games/f1/layout.h"
#include "games/f1/names.h"

namespace corvane::games::f1 {

// The latest packets of one session. One that has not come yet is empty, and reads as zeros.
class Packets {
 public:
  // Takes a datagram that `recognises` has passed.
  void keep(const protocol::WireReader& packet) {
    if (packet[header::id] != PacketId::history) {
      latest_.at(static_cast<size_t>(packet[header::id])).keep(packet.bytes());
    } else if (packet[history::car] < car_count) {
      histories_[packet[history::car]].keep(packet.bytes());
    }
  }

  const protocol::KeptPacket& operator[](PacketId id) const {
    return latest_.at(static_cast<size_t>(id));
  }

  SessionType type() const { return session_type((*this)[PacketId::session][session::type]); }

  // Nothing for a lap that is unfinished or unknown. Laps count from 1.
  std::optional<double> lap_time_ms(size_t car, int lap) const {
    const uint32_t time_ms =
        histories_.at(car).entry(history::laps, static_cast<size_t>(lap - 1))[history::lap_time_ms];
    return time_ms > 0 ? std::optional<double>(time_ms) : std::nullopt;
  }

  std::optional<double> best_lap_ms(size_t car) const {
    return lap_time_ms(car, histories_.at(car)[history::best_lap_number]);
  }

  // Of an entry of the lap packet; negative before the line, and not finite without a track.
  double lap_fraction(const protocol::WireReader& entry) const {
    const double length_m = (*this)[PacketId::session][session::track_length_m];
    return length_m > 0 ? entry[lap::lap_distance_m] / length_m : no_value;
  }

 private:
  std::array<protocol::KeptPacket, packet_sizes.size()> latest_;
  std::array<protocol::KeptPacket, car_count> histories_;
};

}  // namespace corvane::games::f1
