/*
 * Drives the socket side of the peer link: incoming datagrams are decoded, sorted by kind and
 * passed to the link they belong to, while a timer repeats relay hellos and probes. One wake of
 * the socket runs read_datagrams, which takes the core's lock, passes what it reads through
 * on_datagram to on_quic or on_probe, and at the end flushes the links that were touched. The tick
 * takes the same lock, so the two never change routes or registration at the same time.
 * Registration spans both: the tick sends the hello, and the relay's replies are handled as they
 * arrive.
 */
#include "peer/network.h"

#include <algorithm>

#include <boost/asio/ip/udp.hpp>
#include <sys/socket.h>

#include "base/overloaded.h"
#include "base/thread.h"
#include "peer/quic.h"
#include "peer/socket_address.h"

namespace corvane::peer {
namespace {

constexpr Milliseconds tick_interval{250};
constexpr Milliseconds registration_retry{1000};
constexpr Milliseconds registration_refresh{15000};
constexpr size_t max_links = 64;
constexpr int datagrams_per_wake = 64;

}  // namespace

struct Network::Origin {
  UdpAddress from;
  // Set when the relay forwarded the packet: who sent it, and from where.
  std::optional<PublicKey> sender;
  UdpAddress sender_address;
};

Network::Network(std::shared_ptr<Core> core) : core_(std::move(core)) {}

void Network::start() {
  wait_for_datagrams();
  on_tick();
}

void Network::wait_for_datagrams() {
  core_->socket.async_wait(boost::asio::ip::udp::socket::wait_read,
                           [this, core = core_](const boost::system::error_code& error) {
                             // An error, such as the wait being cancelled, ends the chain: nothing
                             // arms it again.
                             if (error) {
                               return;
                             }
                             run_guarded("peer receive", [&] { read_datagrams(); });
                             wait_for_datagrams();
                           });
}

void Network::read_datagrams() {
  const std::lock_guard lock(core_->mutex);
  // One byte more than the largest datagram: an oversized one then shows a length above the limit
  // instead of being cut to one that fits.
  std::array<uint8_t, max_datagram_size + 1> buffer{};
  // The cap bounds how long one wake holds the lock; what is left in the socket makes the next
  // wait complete at once.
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

void Network::on_datagram(ByteView bytes, const UdpAddress& from) {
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
                     // Replaces the short retry time that the tick set. A hello at 0 ms puts the
                     // next at 1000 ms; an answer at 40 ms moves it to 15040 ms.
                     core_->next_registration = SteadyClock::now() + registration_refresh;
                     core_->changed.notify_all();
                   }
                 },
                 [&](const Probe& probe) { on_probe(probe, from); },
                 [](const auto&) {},
             },
             *datagram);
}

void Network::on_quic(ByteView packet, const Origin& origin) {
  const auto ids = read_packet_ids(packet);
  if (!ids) {
    return;
  }
  // The lookup goes by connection ID and not by source address, so a link keeps its packets when
  // the peer's path changes.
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
  // The relay names the sender's key, so probes from that peer can be matched to the link from the
  // start. A direct packet brings only an address.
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

void Network::on_probe(const Probe& probe, const UdpAddress& from) {
  if (probe.to != core_->keys.public_key) {
    return;
  }
  const auto link = std::find_if(core_->links.begin(), core_->links.end(), [&](const auto& l) {
    const Route& route = route_of(*l);
    return !link_ended(*l) && route.key_known && route.peer_key == probe.from;
  });
  // The signature comes last, so a probe that names no live link costs no verification.
  if (link == core_->links.end() || !probe_signed(probe)) {
    return;
  }
  Route& route = route_of(**link);
  if (!probe.answer) {
    core_->send_to(from, encode(sign_probe(core_->keys, probe.from, probe.nonce, true)));
    // A question does not show that our packets reach the peer, so its address becomes a candidate
    // and not yet the direct path.
    add_unique(route.candidates, from, max_candidates);
    return;
  }
  const auto sent = std::find_if(route.probes.begin(), route.probes.end(), [&](const auto& p) {
    return p.nonce == probe.nonce && p.to == from;
  });
  if (sent == route.probes.end()) {
    return;
  }
  // A probe is good for one answer: a repeat finds no match and cannot renew the path.
  route.probes.erase(sent);
  const Instant now = SteadyClock::now();
  // While the current path is fresh, answers from other addresses are ignored, so two working
  // paths do not make the route flap. After direct_lapse, any matching answer may take over.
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

void Network::touch(const std::shared_ptr<QuicLink>& link) {
  if (std::find(touched_.begin(), touched_.end(), link) == touched_.end()) {
    touched_.push_back(link);
  }
}

void Network::on_tick() {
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
  // The captured core keeps the timer and its state alive while the wait is pending.
  core_->tick.async_wait([this, core = core_](const boost::system::error_code& error) {
    if (!error) {
      on_tick();
    }
  });
}

}  // namespace corvane::peer
