/*
 * Binds a UDP socket and runs a Relay on it from one thread. open() does all that can fail and
 * reports it, and only then constructs the server, whose constructor starts the thread. The thread
 * receives datagrams, hands them to the relay and sends the answers from the same socket. The
 * relay is used by that thread alone and so needs no lock; the stop flag is what the destructor
 * shares with it.
 */
#include "peer/relay_server.h"

#include <array>

#include <fmt/format.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include "peer/socket_address.h"

namespace corvane::peer {
namespace {

// How often the serving thread looks whether it should stop.
constexpr int poll_ms = 100;

}  // namespace

Result<std::unique_ptr<RelayServer>> RelayServer::open(const std::string& host, uint16_t port,
                                                       RelayLimits limits) {
  const auto bound = parse_host(host, port);
  if (!bound) {
    return fail("the relay's host must be an IPv4 or IPv6 address: {}", host);
  }
  const bool ipv6 = !bound->is_v4();
  // An IPv6 socket takes IPv4 as well, so "::" serves both families.
  Descriptor socket(
      ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  // Has to be set before bind, after which Linux refuses to change it.
  const int v6_only = 0;
  if (socket && ipv6) {
    ::setsockopt(socket.get(), IPPROTO_IPV6, IPV6_V6ONLY, &v6_only, sizeof v6_only);
  }
  // Has a value here: `ipv6` follows from the address itself, so an IPv6 address never meets an
  // IPv4 socket.
  const auto address = to_socket_address(*bound, ipv6);
  if (!socket || ::bind(socket.get(), address->get(), address->length) != 0) {
    return fail("cannot open UDP port {}: {}", port, os_error_text());
  }
  // Asks the system for the bound port, since with port 0 it picked one itself.
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&local), &length);
  const uint16_t local_port = from_socket_address(reinterpret_cast<sockaddr*>(&local))->port;
  return std::unique_ptr<RelayServer>(
      new RelayServer(std::move(socket), host, local_port, ipv6, limits));
}

RelayServer::RelayServer(Descriptor socket, std::string host, uint16_t port, bool ipv6,
                         RelayLimits limits)
    : socket_(std::move(socket)), host_(std::move(host)), port_(port), ipv6_(ipv6), relay_(limits) {
  // Started in the body, when the members that serve() uses are ready. The thread keeps `this`, so
  // the server must stay where it is in memory.
  thread_ = Thread("peer-relay", [this] { serve(); });
}

RelayServer::~RelayServer() {
  // Set before the join, or serve() would not return. An idle thread sees it within poll_ms.
  stop_ = true;
  thread_.join();
}

// A wildcard host is no address to send to, so the loopback of its family stands in: "::" on port
// 4000 gives "[::1]:4000".
std::string RelayServer::address() const {
  if (ipv6_) {
    return fmt::format("[{}]:{}", host_ == "::" ? "::1" : host_, port_);
  }
  return fmt::format("{}:{}", host_ == "0.0.0.0" ? "127.0.0.1" : host_, port_);
}

void RelayServer::serve() {
  // The spare byte lets a datagram above the maximum show as too long instead of being cut to
  // exactly the maximum.
  std::array<uint8_t, max_datagram_size + 1> buffer{};
  while (!stop_) {
    pollfd wait{socket_.get(), POLLIN, 0};
    // A timeout and an interrupted wait both lead back to the stop flag.
    if (::poll(&wait, 1, poll_ms) <= 0) {
      continue;
    }
    // Empties the socket before polling again; being non-blocking, it ends the loop with a
    // negative count once nothing is left. An empty datagram counts 0 and is still handled.
    for (;;) {
      sockaddr_storage from{};
      socklen_t length = sizeof from;
      const ssize_t count = ::recvfrom(socket_.get(), buffer.data(), buffer.size(), 0,
                                       reinterpret_cast<sockaddr*>(&from), &length);
      if (count < 0) {
        break;
      }
      const auto source = from_socket_address(reinterpret_cast<const sockaddr*>(&from));
      if (!source) {
        continue;
      }
      const auto answers = relay_.handle(ByteView(buffer.data(), static_cast<size_t>(count)),
                                         *source, SteadyClock::now());
      for (const Outgoing& answer : answers) {
        if (const auto to = to_socket_address(answer.to, ipv6_)) {
          // The result is dropped on purpose: UDP may lose a datagram anyway, and one failed send
          // must not stop the others.
          std::ignore = ::sendto(socket_.get(), answer.bytes.data(), answer.bytes.size(),
                                 MSG_DONTWAIT, to->get(), to->length);
        }
      }
    }
  }
}

}  // namespace corvane::peer
