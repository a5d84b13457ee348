#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/steady_timer.hpp>

#include "base/bytes.h"
#include "base/clock.h"
#include "peer/address.h"
#include "peer/datagram.h"
#include "peer/peer.h"

// What an endpoint's connections share: the socket, the network thread, the lock and the choice
// of route for every packet. Only the peer library includes this header.
namespace corvane::peer {

class QuicLink;
struct TlsIdentity;

inline constexpr size_t max_candidates = 8;

// How one connection's packets reach its peer. QUIC itself always sees one constant path; this is
// decided anew for every packet beneath it.
struct Route {
  PublicKey peer_key{};
  bool key_known = false;
  // The peer is registered with the same relay as this endpoint.
  bool relay_allowed = false;
  // Addresses that probes go to.
  std::vector<UdpAddress> candidates;
  // Where packets go straight while no probe was answered and no relay can be used.
  std::vector<UdpAddress> fallback;
  // The address whose probes were answered last, while answers keep coming.
  std::optional<UdpAddress> direct;
  Instant direct_answered{};
  struct SentProbe {
    Nonce nonce;
    UdpAddress to;
    Instant at;
  };
  std::deque<SentProbe> probes;
};

// Every member is guarded by `mutex` unless it says otherwise. The network thread holds the lock
// while it works; callers' threads take it to look and to queue, and post the work that touches
// QUIC to the network thread, which alone calls into it.
class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(EndpointOptions options, KeyPair keys);
  ~Core();

  std::mutex mutex;
  // Told about every change that a caller may wait for.
  std::condition_variable changed;
  boost::asio::io_context io;

  const EndpointOptions options;
  const KeyPair keys;
  std::shared_ptr<TlsIdentity> tls;  // set once at opening
  bool closed = false;

  // Network thread only.
  void send_packet(Route& route, ByteView packet);
  void bind_id(const std::string& id, const std::shared_ptr<QuicLink>& link);
  void unbind_id(const std::string& id);
  // A server-side connection finished its handshake.
  void established(const std::shared_ptr<QuicLink>& link);
  void forget(const std::shared_ptr<QuicLink>& link);
  void send_probes(Route& route, Instant now);
  bool relay_usable(const Route& route) const;
  Path path_of(const Route& route, Instant now) const;

  // Network side, defined in endpoint.cpp.
  boost::asio::ip::udp::socket socket{io};
  // The socket is IPv6 and carries IPv4 as well; otherwise it is IPv4 alone.
  bool ipv6_socket = false;
  uint16_t bound_port = 0;
  std::optional<UdpAddress> relay_address;
  bool registered = false;
  std::optional<UdpAddress> public_address;
  Instant next_registration{};
  std::map<std::string, std::shared_ptr<QuicLink>> by_id;
  std::set<std::shared_ptr<QuicLink>> links;
  std::deque<std::shared_ptr<QuicLink>> accepted;
  boost::asio::steady_timer tick{io};

  void send_to(const UdpAddress& to, ByteView bytes);
};

}  // namespace corvane::peer
