#pragma once

#include <algorithm>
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
// Without an answer for this long, the direct path counts as gone and packets take the relay.
inline constexpr Milliseconds direct_lapse{1500};

// Appends `value` unless the list holds it already or is full.
template <typename T>
void add_unique(std::vector<T>& list, const T& value, size_t limit) {
  if (std::find(list.begin(), list.end(), value) == list.end() && list.size() < limit) {
    list.push_back(value);
  }
}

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

// The endpoint opens the core, binds its socket and resolves the relay before the network thread
// starts; from then on that thread owns the socket, the timer and every link, and runs all that
// touches QUIC. It holds `mutex` while it works. Callers' threads take `mutex` to look and to wait
// on `changed`, and post what touches a link to the network thread.
class Core : public std::enable_shared_from_this<Core> {
 public:
  Core(EndpointOptions options, KeyPair keys);
  ~Core();

  // Held by the network thread while it works, and by callers to read what it guards.
  std::mutex mutex;
  // Told about every change that a caller may wait for.
  std::condition_variable changed;
  boost::asio::io_context io;

  // Fixed at opening, read by any thread without the lock.
  const EndpointOptions options;
  const KeyPair keys;
  std::shared_ptr<TlsIdentity> tls;
  // The socket is IPv6 and carries IPv4 as well; otherwise it is IPv4 alone.
  bool ipv6_socket = false;
  uint16_t bound_port = 0;
  std::optional<UdpAddress> relay_address;

  // Under `mutex`, from any thread. Set by the caller that closes the endpoint; once set, the
  // network thread takes no new link.
  bool closed = false;
  // Under `mutex`: written by the network thread as the relay answers, read by callers.
  bool registered = false;
  std::optional<UdpAddress> public_address;
  // Under `mutex`: the network thread pushes a server-side link that finished its handshake,
  // and the caller of accept() takes it.
  std::deque<std::shared_ptr<QuicLink>> accepted;

  // The network thread's alone, with `mutex` held.
  boost::asio::ip::udp::socket socket{io};
  boost::asio::steady_timer tick{io};
  Instant next_registration{};
  std::map<std::string, std::shared_ptr<QuicLink>> by_id;
  std::set<std::shared_ptr<QuicLink>> links;

  // On the network thread, with `mutex` held.
  void send_to(const UdpAddress& to, ByteView bytes);
  void send_packet(Route& route, ByteView packet);
  void bind_id(const std::string& id, const std::shared_ptr<QuicLink>& link);
  void unbind_id(const std::string& id);
  // A server-side connection finished its handshake.
  void established(const std::shared_ptr<QuicLink>& link);
  void forget(const std::shared_ptr<QuicLink>& link);
  void send_probes(Route& route, Instant now);

  // With `mutex` held, on any thread.
  bool relay_usable(const Route& route) const;
  Path path_of(const Route& route, Instant now) const;
};

}  // namespace corvane::peer
