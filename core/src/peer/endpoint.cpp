/*
 * Opens a UDP socket and makes of it an endpoint that dials, accepts and tells its own address.
 * Opening makes the keys, binds the socket, resolves the relay and starts one network thread,
 * which runs the core's io context. Callers on other threads share the core's state under its
 * mutex: a dial posts its work to the network thread, and callers sleep on `changed` until the
 * result, the deadline or a close wakes them. Closing has a fixed order: wake the callers, end the
 * links on the network thread, stop and join that thread, then drain its queue.
 */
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
#include "base/thread.h"
#include "peer/core.h"
#include "peer/network.h"
#include "peer/peer.h"
#include "peer/quic.h"
#include "peer/socket_address.h"

namespace corvane::peer {
namespace {

constexpr int socket_buffer_bytes = 4 * 1024 * 1024;

// A peer elsewhere can reach an IPv6 address of global or unique-local scope; a link-local one
// would need the interface named as well.
bool reachable_from_outside(const UdpAddress& address) {
  // Link-local is fe80::/10, so only the top two bits of the second byte count: fe80 to febf
  // match, fec0 does not.
  const bool link_local = address.ip[0] == 0xfe && (address.ip[1] & 0xc0) == 0x80;
  const bool loopback =
      address.ip == UdpAddress::Ip{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return !link_local && !loopback;
}

// The addresses of the interfaces that are up: IPv4 first, then IPv6 when the socket carries it,
// and IPv4 loopback last.
std::vector<UdpAddress> local_addresses(uint16_t port, bool ipv6_socket) {
  // Interfaces come in the system's order, so each kind is gathered apart and joined at the end.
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
    // Interface addresses carry no port of ours; it is set before add_unique so that whole
    // addresses are compared.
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
  // The last colon, since an IPv6 host has colons of its own: "[2001:db8::1]:3478" splits into
  // "[2001:db8::1]" and "3478".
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
      // The first IPv4 result ends the search at once; an IPv6 one is only remembered, and only if
      // the socket can send to it.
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

class QuicEndpoint final : public Endpoint {
 public:
  QuicEndpoint(std::shared_ptr<Core> core) : core_(std::move(core)), network_(core_) {}

  ~QuicEndpoint() override { close(); }

  Result<void> start() {
    // run() returns as soon as its context has no work left, so the thread starts after the
    // network does.
    network_.start();
    thread_ = Thread("peer-network", [core = core_] { core->io.run(); });
    if (core_->relay_address) {
      const WaitClock& clock = *core_->options.clock;
      std::unique_lock lock(core_->mutex);
      // The result is dropped: a relay that has not registered us within online_wait does not make
      // opening fail.
      clock.wait_until(lock, core_->changed, clock.now() + core_->options.online_wait,
                       [&] { return core_->registered; });
    }
    return {};
  }

  // The public address, once known, goes first and the interfaces' addresses follow. Interfaces
  // are listed afresh on each call, so the text can change while the endpoint lives.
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

  // Makes the link on the network thread and waits here for it to be established, to end, or for
  // the deadline. The lock is held from the check of `closed` until the wait lets go of it, so the
  // posted closure cannot run its body earlier.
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
    // Relays are compared as text: a host name and its IP address count as two relays, even when
    // they lead to the same place.
    route.relay_allowed = !address->relay.empty() && address->relay == core_->options.relay;
    route.candidates = address->reachable;
    route.fallback = address->reachable;
    if (route.fallback.empty() && !core_->relay_usable(route)) {
      return fail("unreachable");
    }
    std::shared_ptr<QuicLink> link;
    bool started = false;
    std::string error;
    // Captures this call's locals by reference, so dial() must not return before `started` is set.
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
      // Set whether or not a link was made; without it a failed start would leave the caller
      // waiting.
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
      // The caller gives up but the link is still trying, so it is closed on the network thread.
      // The closure owns the core and the link, as this call will have returned.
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
    // A close wins over links that are still queued.
    if (core_->closed) {
      return fail("closed");
    }
    const auto link = core_->accepted.front();
    core_->accepted.pop_front();
    return connection_of(link);
  }

  // Must not run on the network thread, since it waits for a closure there and then joins the
  // thread. A second call returns at once, which lets the destructor follow an explicit close.
  void close() override {
    {
      std::unique_lock lock(core_->mutex);
      if (core_->closed) {
        return;
      }
      core_->closed = true;
      // Wakes every dial and accept that is waiting, and they fail with "closed".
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
      // Outside the guarded body, so the lock is already released when the closing thread goes on.
      // `done` is a local of that thread, which waits for it.
      done.set_value();
    });
    done.get_future().wait();
    core_->io.stop();
    thread_.join();
    // What is still queued holds links, which hold the core: let it run out, cancelled.
    core_->io.restart();
    // poll() runs what is ready without blocking and returns how many handlers ran. A handler may
    // queue another, hence the loop until none is left.
    while (core_->io.poll() > 0) {
    }
  }

 private:
  // Declared first because network_ is constructed from it.
  std::shared_ptr<Core> core_;
  Network network_;
  Thread thread_;
};

// An IPv6 socket that takes IPv4 as well, or an IPv4 one where the system has no IPv6.
boost::system::error_code bind_socket(Core& core) {
  using boost::asio::ip::udp;
  // A failure in opening, clearing v6_only or binding leads to the IPv4 attempt, and the error
  // returned is then that attempt's. The option has to be cleared before the bind to take effect.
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

// The socket is bound before the relay is resolved, because whether it carries IPv6 decides which
// relay addresses will do. Keys are made anew here, so each endpoint has its own.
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
  // Read back from the socket, as port 0 in the options lets the system choose one.
  core->bound_port = core->socket.local_endpoint(error).port();
  core->socket.non_blocking(true, error);
  for (const int option : {SO_RCVBUF, SO_SNDBUF}) {
    // The system may grant less than asked; opening goes on either way.
    std::ignore = ::setsockopt(core->socket.native_handle(), SOL_SOCKET, option,
                               &socket_buffer_bytes, sizeof socket_buffer_bytes);
  }
  auto endpoint = std::make_unique<QuicEndpoint>(std::move(core));
  TRY(endpoint->start());
  return endpoint;
}

}  // namespace corvane::peer
