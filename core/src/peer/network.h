#pragma once

#include <memory>
#include <vector>

#include "base/bytes.h"
#include "peer/core.h"
#include "peer/datagram.h"

// The work of the network thread: reading datagrams and handing each to its link, the relay's
// registration, probes and their answers, and the tick that keeps them going. Only the endpoint
// includes this header.
namespace corvane::peer {

class Network {
 public:
  explicit Network(std::shared_ptr<Core> core);

  // Arms the first wait for datagrams and the first tick on the core's I/O context; the handlers
  // then run on the network thread, each with the core's lock held, until the socket closes.
  void start();

 private:
  struct Origin;

  void wait_for_datagrams();
  void read_datagrams();
  void on_datagram(ByteView bytes, const UdpAddress& from);
  void on_quic(ByteView packet, const Origin& origin);
  void on_probe(const Probe& probe, const UdpAddress& from);
  // Links that were handed packets during one wake; each is flushed once at its end.
  void touch(const std::shared_ptr<QuicLink>& link);
  void on_tick();

  std::shared_ptr<Core> core_;
  std::vector<std::shared_ptr<QuicLink>> touched_;
};

}  // namespace corvane::peer
