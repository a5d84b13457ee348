#pragma once

#include "base/testing/results.h"
#include "source/udp_socket.h"

namespace corvane::source {

// The far end of a source: a socket on a loopback address.
class PretendGame {
 public:
  explicit PretendGame(Ipv4Address address = loopback_address)
      : socket_(testing::must(UdpSocket::open(0, address))) {}

  uint16_t port() const { return socket_.port(); }

  void send(ByteView datagram, uint16_t to_port) const {
    testing::must(socket_.send(datagram, {loopback_address, to_port}));
  }

  // The bytes of everything received since the last call, run together.
  std::string heard() const {
    std::string text;
    for (const Datagram& datagram : testing::must(socket_.receive(Milliseconds(2)))) {
      text += as_text(datagram.bytes);
    }
    return text;
  }

 private:
  UdpSocket socket_;
};

}  // namespace corvane::source
