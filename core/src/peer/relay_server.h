#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "base/descriptor.h"
#include "base/result.h"
#include "base/thread.h"
#include "peer/relay.h"

// The relay on a UDP socket of its own, served by one named thread until the server goes.
namespace corvane::peer {

class RelayServer {
 public:
  // Binds `host`, an IPv4 or IPv6 address ("0.0.0.0" for every IPv4 interface, "::" for every
  // interface of either family), and `port`, 0 for a free one.
  static Result<std::unique_ptr<RelayServer>> open(const std::string& host, uint16_t port,
                                                   RelayLimits limits = {});
  ~RelayServer();

  uint16_t port() const { return port_; }
  // "host:port", as an endpoint's options name it.
  std::string address() const;

 private:
  RelayServer(Descriptor socket, std::string host, uint16_t port, bool ipv6, RelayLimits limits);
  void serve();

  Descriptor socket_;
  std::string host_;
  uint16_t port_;
  bool ipv6_;
  Relay relay_;
  std::atomic<bool> stop_ = false;
  Thread thread_;
};

}  // namespace corvane::peer
