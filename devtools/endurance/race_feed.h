#pragma once

#include <cstdint>
#include <vector>

#include "base/clock.h"
#include "base/result.h"
#include "games/demo/gt7_demo.h"
#include "source/udp_socket.h"

namespace corvane::endurance {

class PageSocket;

// A port of 127.0.0.1 that was free a moment ago.
Result<uint16_t> free_udp_port();

// A lap as the packets told it: its number, and the time that the game gave it.
struct SentLap {
  int32_t lap = 0;
  int32_t time_ms = 0;
};

// The simulated car in one long race, sent to the program from 127.0.0.1 as a console sends GT7's
// packets, encrypted. Its own port takes the program's heartbeats, which it leaves unread.
class RaceFeed {
 public:
  static constexpr int race_laps = 30'000;

  static Result<RaceFeed> open(uint16_t program_port);

  uint16_t own_port() const { return socket_.port(); }
  uint64_t packets_sent() const { return demo_.packets_made(); }
  // Every lap finished so far, in order.
  const std::vector<SentLap>& laps() const { return laps_; }

  // Sends the next packet.
  Status send_next();

  // Sends packets one at a time, a little apart, until the program shows a frame of one: it may not
  // have its socket open yet.
  Status knock(PageSocket& page);

  // Sends `count` packets as fast as the program takes them: never more than `window` ahead of the
  // newest frame it shows, so that the socket's buffer cannot overflow.
  Status feed(PageSocket& page, uint64_t count);

 private:
  RaceFeed(source::UdpSocket socket, source::Endpoint program)
      : socket_(std::move(socket)), program_(program) {}

  static constexpr int64_t window = 64;

  source::UdpSocket socket_;
  source::Endpoint program_;
  games::Gt7Demo demo_{protocol::PacketVariant::c, race_laps};
  int16_t lap_count_ = 0;
  std::vector<SentLap> laps_;
};

}  // namespace corvane::endurance
