#include <algorithm>
#include <future>

#include <arpa/inet.h>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "base/crypto.h"
#include "base/overloaded.h"
#include "base/thread.h"
#include "peer/core.h"
#include "peer/peer.h"
#include "peer/quic.h"
#include "peer/socket_address.h"

namespace corvane::peer {
namespace {

constexpr Milliseconds tick_interval{250};
// Without an answer for this long, the direct path counts as gone and packets take the relay.
constexpr Milliseconds direct_lapse{1500};
constexpr Milliseconds probe_memory{3000};
constexpr Milliseconds registration_retry{1000};
constexpr Milliseconds registration_refresh{15000};
constexpr size_t max_links = 64;
constexpr size_t max_waiting_accepts = 16;
constexpr int datagrams_per_wake = 64;
constexpr int socket_buffer_bytes = 4 * 1024 * 1024;

template <typename T>
void add_unique(std::vector<T>& list, const T& value, size_t limit) {
  if (std::find(list.begin(), list.end(), value) == list.end() && list.size() < limit) {
    list.push_back(value);
  }
}

// A peer elsewhere can reach an IPv6 address of global or unique-local scope; a link-local one
// would need the interface named as well.
bool reachable_from_outside(const UdpAddress& address) {
  const bool link_local = address.ip[0] == 0xfe && (address.ip[1] & 0xc0) == 0x80;
  const bool loopback =
      address.ip == UdpAddress::Ip{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return !link_local && !loopback;
}

// The addresses of the interfaces that are up: IPv4 first, then IPv6 when the socket carries it,
// and IPv4 loopback last.
std::vector<UdpAddress> local_addresses(uint16_t port, bool ipv6_socket) {
  std::vector<UdpAddress> v4;
  std::vector<UdpAddress> v6;
  std::vector<UdpAddress> loopback;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    return {};
  }
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0) {
      continue;
    }
    auto found = from_socket_address(entry->ifa_addr);
    if (!found) {
      continue;
    }
    found->port = port;
    if (found->is_v4()) {
      add_unique((entry->ifa_flags & IFF_LOOPBACK) != 0 ? loopback : v4, *found,
                 max_reachable_addresses);
    } else if (ipv6_socket && reachable_from_outside(*found)) {
      add_unique(v6, *found, max_reachable_addresses);
    }
  }
  freeifaddrs(list);
  v4.insert(v4.end(), v6.begin(), v6.end());
  v4.insert(v4.end(), loopback.begin(), loopback.end());
  return v4;
}

// "host:port", with an IPv6 host in brackets. An IPv4 address is preferred when the host has both.
Result<UdpAddress> resolve_relay(const std::string& relay, bool ipv6_socket) {
  const size_t colon = relay.rfind(':');
  if (colon == std::string::npos) {
    return fail("the relay address is not host:port");
  }
  std::string host = relay.substr(0, colon);
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  boost::asio::io_context io;
  boost::asio::ip::udp::resolver resolver(io);
  boost::system::error_code error;
  const auto results = resolver.resolve(host, relay.substr(colon + 1), error);
  if (error) {
    return fail("cannot find the relay {}", relay);
  }
  std::optional<UdpAddress> found;
  for (const auto& result : results) {
    const auto address = result.endpoint().address();
    if (address.is_v4()) {
      return UdpAddress(address.to_v4().to_uint(), result.endpoint().port());
    }
    if (ipv6_socket && !found) {
      found = UdpAddress(address.to_v6().to_bytes(), result.endpoint().port());
    }
  }
  if (!found) {
    return fail("cannot find the relay {}", relay);
  }
  return *found;
}

}  // namespace

// ---- Core -----------------------------------------------------------------------------------

Core::Core(EndpointOptions options, KeyPair keys)
    : options(std::move(options)), keys(std::move(keys)) {}

Core::~Core() = default;

void Core::send_to(const UdpAddress& to, ByteView bytes) {
  const auto address = to_socket_address(to, ipv6_socket);
  if (!address) {
    return;
  }
  // A full socket buffer drops the datagram, as the network would; QUIC sends it again.
  std::ignore = ::sendto(socket.native_handle(), bytes.data(), bytes.size(), MSG_DONTWAIT,
                         address->get(), address->length);
}

bool Core::relay_usable(const Route& route) const {
  return route.relay_allowed && route.key_known && registered && relay_address.has_value();
}

Path Core::path_of(const Route& route, Instant now) const {
  if (route.direct && now - route.direct_answered < direct_lapse) {
    return Path::direct;
  }
  return relay_usable(route) ? Path::relay : Path::direct;
}

void Core::send_packet(Route& route, ByteView packet) {
  const Bytes datagram = encode_quic(packet);
  const Instant now = SteadyClock::now();
  if (route.direct && now - route.direct_answered < direct_lapse) {
    send_to(*route.direct, datagram);
  } else if (relay_usable(route)) {
    send_to(*relay_address, encode(RelayForward{route.peer_key, datagram}));
  } else {
    for (const UdpAddress& to : route.fallback) {
      send_to(to, datagram);
    }
  }
}

void Core::bind_id(const std::string& id, const std::shared_ptr<QuicLink>& link) {
  by_id[id] = link;
}

void Core::unbind_id(const std::string& id) {
  by_id.erase(id);
}

void Core::established(const std::shared_ptr<QuicLink>& link) {
  if (accepted.size() >= max_waiting_accepts) {
    close_link(*link, 0, "busy");
    return;
  }
  accepted.push_back(link);
  changed.notify_all();
}

void Core::forget(const std::shared_ptr<QuicLink>& link) {
  for (auto it = by_id.begin(); it != by_id.end();) {
    it = it->second == link ? by_id.erase(it) : std::next(it);
  }
  links.erase(link);
  std::erase(accepted, link);
}

void Core::send_probes(Route& route, Instant now) {
  while (!route.probes.empty() && now - route.probes.front().at > probe_memory) {
    route.probes.pop_front();
  }
  if (route.direct && now - route.direct_answered >= direct_lapse) {
    route.direct.reset();
    changed.notify_all();
  }
  if (!route.key_known) {
    return;
  }
  for (const UdpAddress& to : route.candidates) {
    Nonce nonce{};
    fill_random(nonce);
    route.probes.push_back({nonce, to, now});
    send_to(to, encode(sign_probe(keys, route.peer_key, nonce, false)));
  }
}

// ---- the network thread ---------------------------------------------------------------------

namespace {

struct Origin {
  UdpAddress from;
  // Set when the relay forwarded the packet: who sent it, and from where.
  std::optional<PublicKey> sender;
  UdpAddress sender_address;
};

class Network {
 public:
  explicit Network(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  void start() {
    wait_for_datagrams();
    on_tick();
  }

 private:
  void wait_for_datagrams() {
    core_->socket.async_wait(boost::asio::ip::udp::socket::wait_read,
                             [this, core = core_](const boost::system::error_code& error) {
                               if (error) {
                                 return;
                               }
                               run_guarded("peer receive", [&] { read_datagrams(); });
                               wait_for_datagrams();
                             });
  }

  void read_datagrams() {
    const std::lock_guard lock(core_->mutex);
    std::array<uint8_t, max_datagram_size + 1> buffer{};
    for (int i = 0; i < datagrams_per_wake && !core_->closed; ++i) {
      sockaddr_storage from{};
      socklen_t from_length = sizeof from;
      const ssize_t received =
          ::recvfrom(core_->socket.native_handle(), buffer.data(), buffer.size(), MSG_DONTWAIT,
                     reinterpret_cast<sockaddr*>(&from), &from_length);
      if (received < 0) {
        break;
      }
      const auto source = from_socket_address(reinterpret_cast<const sockaddr*>(&from));
      if (source) {
        on_datagram(ByteView(buffer.data(), static_cast<size_t>(received)), *source);
      }
    }
    for (const auto& link : touched_) {
      flush(*link);
    }
    touched_.clear();
    core_->changed.notify_all();
  }

  void on_datagram(ByteView bytes, const UdpAddress& from) {
    const auto datagram = decode_datagram(bytes);
    if (!datagram) {
      return;
    }
    const bool from_relay = core_->relay_address && from == *core_->relay_address;
    std::visit(Overloaded{
                   [&](const QuicPacket& quic) { on_quic(quic.packet, Origin{from, {}, {}}); },
                   [&](const RelayForwarded& forwarded) {
                     if (!from_relay) {
                       return;
                     }
                     const auto inner = decode_datagram(forwarded.inner);
                     if (inner && std::holds_alternative<QuicPacket>(*inner)) {
                       on_quic(std::get<QuicPacket>(*inner).packet,
                               Origin{from, forwarded.sender, forwarded.sender_address});
                     }
                   },
                   [&](const RelayCookie& cookie) {
                     if (from_relay) {
                       core_->send_to(from, encode(sign_registration(core_->keys, cookie.cookie)));
                     }
                   },
                   [&](const RelayRegistered& registered) {
                     if (from_relay) {
                       core_->registered = true;
                       core_->public_address = registered.public_address;
                       core_->next_registration = SteadyClock::now() + registration_refresh;
                       core_->changed.notify_all();
                     }
                   },
                   [&](const Probe& probe) { on_probe(probe, from); },
                   [](const auto&) {},
               },
               *datagram);
  }

  void on_quic(ByteView packet, const Origin& origin) {
    const auto ids = read_packet_ids(packet);
    if (!ids) {
      return;
    }
    if (const auto found = core_->by_id.find(ids->destination); found != core_->by_id.end()) {
      const auto link = found->second;
      receive(*link, packet, SteadyClock::now());
      touch(link);
      return;
    }
    if (!ids->long_header || core_->closed || core_->links.size() >= max_links) {
      return;
    }
    Route route;
    if (origin.sender) {
      route.peer_key = *origin.sender;
      route.key_known = true;
      route.relay_allowed = true;
      route.candidates.push_back(origin.sender_address);
    } else {
      route.fallback.push_back(origin.from);
      route.candidates.push_back(origin.from);
      route.relay_allowed = core_->registered;
    }
    const auto link = start_server(core_, packet, std::move(route));
    if (link) {
      core_->send_probes(route_of(*link), SteadyClock::now());
    }
  }

  void on_probe(const Probe& probe, const UdpAddress& from) {
    if (probe.to != core_->keys.public_key) {
      return;
    }
    const auto link = std::find_if(core_->links.begin(), core_->links.end(), [&](const auto& l) {
      const Route& route = route_of(*l);
      return !link_ended(*l) && route.key_known && route.peer_key == probe.from;
    });
    if (link == core_->links.end() || !probe_signed(probe)) {
      return;
    }
    Route& route = route_of(**link);
    if (!probe.answer) {
      core_->send_to(from, encode(sign_probe(core_->keys, probe.from, probe.nonce, true)));
      add_unique(route.candidates, from, max_candidates);
      return;
    }
    const auto sent = std::find_if(route.probes.begin(), route.probes.end(), [&](const auto& p) {
      return p.nonce == probe.nonce && p.to == from;
    });
    if (sent == route.probes.end()) {
      return;
    }
    route.probes.erase(sent);
    const Instant now = SteadyClock::now();
    const bool direct_fresh = route.direct && now - route.direct_answered < direct_lapse;
    if (!direct_fresh || *route.direct == from) {
      const bool changed = !direct_fresh;
      route.direct = from;
      route.direct_answered = now;
      if (changed) {
        core_->changed.notify_all();
        // Whatever waits goes out on the new path at once.
        touch(*link);
      }
    }
  }

  void touch(const std::shared_ptr<QuicLink>& link) {
    if (std::find(touched_.begin(), touched_.end(), link) == touched_.end()) {
      touched_.push_back(link);
    }
  }

  void on_tick() {
    bool closed = false;
    run_guarded("peer tick", [&] {
      const std::lock_guard lock(core_->mutex);
      closed = core_->closed;
      if (closed) {
        return;
      }
      const Instant now = SteadyClock::now();
      if (core_->relay_address && now >= core_->next_registration) {
        core_->send_to(*core_->relay_address, encode(RelayHello{core_->keys.public_key}));
        core_->next_registration =
            now + (core_->registered ? registration_refresh : registration_retry);
      }
      for (const auto& link : core_->links) {
        if (!link_ended(*link)) {
          core_->send_probes(route_of(*link), now);
        }
      }
    });
    // A tick that was due as the endpoint closed runs while the close drains the queue: arming
    // the timer again then would leave a wait that holds the core for ever.
    if (closed) {
      return;
    }
    core_->tick.expires_after(tick_interval);
    core_->tick.async_wait([this, core = core_](const boost::system::error_code& error) {
      if (!error) {
        on_tick();
      }
    });
  }

  std::shared_ptr<Core> core_;
  std::vector<std::shared_ptr<QuicLink>> touched_;
};

class QuicEndpoint final : public Endpoint {
 public:
  QuicEndpoint(std::shared_ptr<Core> core) : core_(std::move(core)), network_(core_) {}

  ~QuicEndpoint() override { close(); }

  Result<void> start() {
    network_.start();
    thread_ = Thread("peer-network", [core = core_] { core->io.run(); });
    if (core_->relay_address) {
      const WaitClock& clock = *core_->options.clock;
      std::unique_lock lock(core_->mutex);
      clock.wait_until(lock, core_->changed, clock.now() + core_->options.online_wait,
                       [&] { return core_->registered; });
    }
    return {};
  }

  std::string address() const override {
    const std::lock_guard lock(core_->mutex);
    PeerAddress address;
    address.key = core_->keys.public_key;
    if (core_->relay_address) {
      address.relay = core_->options.relay;
    }
    const uint16_t port = core_->bound_port;
    if (core_->public_address) {
      address.reachable.push_back(*core_->public_address);
    }
    for (const UdpAddress& local : local_addresses(port, core_->ipv6_socket)) {
      add_unique(address.reachable, local, max_reachable_addresses);
    }
    return encode_address(address);
  }

  std::string key() const override { return std::string(as_text(core_->keys.public_key)); }

  Result<std::unique_ptr<Connection>> dial(std::string_view text, Instant deadline) override {
    const auto address = decode_address(text);
    if (!address) {
      return fail("invalid address");
    }
    std::unique_lock lock(core_->mutex);
    if (core_->closed) {
      return fail("closed");
    }
    Route route;
    route.peer_key = address->key;
    route.key_known = true;
    route.relay_allowed = !address->relay.empty() && address->relay == core_->options.relay;
    route.candidates = address->reachable;
    route.fallback = address->reachable;
    if (route.fallback.empty() && !core_->relay_usable(route)) {
      return fail("unreachable");
    }
    std::shared_ptr<QuicLink> link;
    bool started = false;
    std::string error;
    boost::asio::post(core_->io, [&, route = std::move(route)]() mutable {
      const std::lock_guard lock(core_->mutex);
      run_guarded("peer dial", [&] {
        auto result = start_client(core_, std::move(route));
        if (result) {
          link = *result;
          core_->links.insert(link);
          core_->send_probes(route_of(*link), SteadyClock::now());
        } else {
          error = result.error();
        }
      });
      started = true;
      core_->changed.notify_all();
    });
    const auto done = [&] {
      return core_->closed || (started && (!link || link_established(*link) || link_ended(*link)));
    };
    core_->options.clock->wait_until(lock, core_->changed, deadline, done);
    if (!started) {
      // The network thread still owns the dial's locals: wait for it to let go of them.
      core_->changed.wait(lock, [&] { return started; });
    }
    if (core_->closed) {
      return fail("closed");
    }
    if (!link) {
      return fail(error.empty() ? "unreachable" : error);
    }
    if (link_established(*link) && !link_ended(*link)) {
      return connection_of(link);
    }
    if (!link_ended(*link)) {
      boost::asio::post(core_->io, [core = core_, link] {
        const std::lock_guard lock(core->mutex);
        close_link(*link, 0, "");
      });
      return fail("timed out");
    }
    return fail("unreachable");
  }

  Result<std::unique_ptr<Connection>> accept(Instant deadline) override {
    std::unique_lock lock(core_->mutex);
    const auto ready = [&] { return core_->closed || !core_->accepted.empty(); };
    if (!core_->options.clock->wait_until(lock, core_->changed, deadline, ready)) {
      return fail("timed out");
    }
    if (core_->closed) {
      return fail("closed");
    }
    const auto link = core_->accepted.front();
    core_->accepted.pop_front();
    return connection_of(link);
  }

  void close() override {
    {
      std::unique_lock lock(core_->mutex);
      if (core_->closed) {
        return;
      }
      core_->closed = true;
      core_->changed.notify_all();
    }
    std::promise<void> done;
    boost::asio::post(core_->io, [&] {
      run_guarded("peer close", [&] {
        const std::lock_guard lock(core_->mutex);
        for (const auto& link : core_->links) {
          close_link(*link, 0, "");
          release(*link);
        }
        core_->by_id.clear();
        core_->links.clear();
        core_->accepted.clear();
        core_->tick.cancel();
        boost::system::error_code ignored;
        core_->socket.close(ignored);
      });
      done.set_value();
    });
    done.get_future().wait();
    core_->io.stop();
    thread_.join();
    // What is still queued holds links, which hold the core: let it run out, cancelled.
    core_->io.restart();
    while (core_->io.poll() > 0) {
    }
  }

 private:
  std::shared_ptr<Core> core_;
  Network network_;
  Thread thread_;
};

}  // namespace

namespace {

// An IPv6 socket that takes IPv4 as well, or an IPv4 one where the system has no IPv6.
boost::system::error_code bind_socket(Core& core) {
  using boost::asio::ip::udp;
  boost::system::error_code error;
  core.socket.open(udp::v6(), error);
  if (!error) {
    core.socket.set_option(boost::asio::ip::v6_only(false), error);
  }
  if (!error) {
    core.socket.bind({udp::v6(), core.options.port}, error);
  }
  core.ipv6_socket = !error;
  if (error) {
    boost::system::error_code ignored;
    core.socket.close(ignored);
    error.clear();
    core.socket.open(udp::v4(), error);
    if (!error) {
      core.socket.bind({udp::v4(), core.options.port}, error);
    }
  }
  return error;
}

}  // namespace

Result<std::unique_ptr<Endpoint>> Endpoint::open(EndpointOptions options) {
  auto core = std::make_shared<Core>(std::move(options), KeyPair::generate());
  core->tls = TRY(make_tls_identity(core->keys));
  if (const auto error = bind_socket(*core)) {
    return fail("cannot open the UDP port {}: {}", core->options.port, error.message());
  }
  if (!core->options.relay.empty()) {
    core->relay_address = TRY(resolve_relay(core->options.relay, core->ipv6_socket));
  }
  boost::system::error_code error;
  core->bound_port = core->socket.local_endpoint(error).port();
  core->socket.non_blocking(true, error);
  for (const int option : {SO_RCVBUF, SO_SNDBUF}) {
    std::ignore = ::setsockopt(core->socket.native_handle(), SOL_SOCKET, option,
                               &socket_buffer_bytes, sizeof socket_buffer_bytes);
  }
  auto endpoint = std::make_unique<QuicEndpoint>(std::move(core));
  TRY(endpoint->start());
  return endpoint;
}

}  // namespace corvane::peer
