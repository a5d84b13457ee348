#include "peer/core.h"

#include <sys/socket.h>

#include "base/crypto.h"
#include "peer/quic.h"
#include "peer/socket_address.h"

namespace corvane::peer {
namespace {

constexpr Milliseconds probe_memory{3000};
constexpr size_t max_waiting_accepts = 16;

}  // namespace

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

}  // namespace corvane::peer
