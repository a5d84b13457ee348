#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <vector>

#include "base/bytes.h"
#include "base/clock.h"
#include "peer/address.h"
#include "peer/datagram.h"

// The rendezvous relay's whole logic, without its socket. It forwards datagrams between endpoints
// that registered with it, by key, and tells each endpoint its public address. It sees only
// ciphertext.
//
// Against abuse: a registration counts only with a cookie bound to the sender's address and a
// signature by the registering key, so nobody can register for an address they cannot receive at;
// an unregistered sender gets at most a reply smaller than its request and nothing is forwarded
// for it; each registered sender has a byte budget; the table has a size limit and forgets
// endpoints that stopped refreshing.
namespace corvane::peer {

struct RelayLimits {
  size_t max_endpoints = 4096;
  // Ports of one host address (of one /64 for IPv6), so that one host cannot fill the table.
  size_t max_endpoints_per_host = 32;
  Milliseconds expiry{45000};
  // Bytes per second that one endpoint may have forwarded, and the burst above it.
  double bytes_per_second = 8.0 * 1024 * 1024;
  double burst_bytes = 2.0 * 1024 * 1024;
};

struct Outgoing {
  UdpAddress to;
  Bytes bytes;
};

class Relay {
 public:
  explicit Relay(RelayLimits limits = {});

  // The datagrams to send in answer to one that arrived from `from`.
  std::vector<Outgoing> handle(ByteView datagram, const UdpAddress& from, Instant now);

  size_t endpoint_count() const { return by_key_.size(); }

 private:
  struct Entry {
    UdpAddress address;
    Instant seen;
    double budget_bytes;
    Instant budget_at;
  };

  Cookie cookie_for(const UdpAddress& from, const PublicKey& key, int64_t period) const;
  bool cookie_valid(const UdpAddress& from, const RelayRegister& message, Instant now) const;
  void enter(const PublicKey& key, const UdpAddress& from, Instant now);
  void forget_expired(Instant now);
  // Registered endpoints of the host of `host`, in the sense of UdpAddress::same_host.
  size_t endpoints_at(const UdpAddress& host) const;
  bool spend(Entry& entry, size_t bytes, Instant now) const;

  RelayLimits limits_;
  std::array<uint8_t, 32> secret_{};
  std::map<PublicKey, Entry> by_key_;
  std::map<UdpAddress, PublicKey> by_address_;
  Instant last_sweep_{};
};

}  // namespace corvane::peer
