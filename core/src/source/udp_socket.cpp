/*
 * Wraps a non-blocking IPv4 datagram socket and converts between its addresses and the system's.
 * Opening binds the port and reads back the one granted. Receiving waits in `poll` for the first
 * datagram only, then drains what is queued until the system has no more or the batch is full.
 */
#include "source/udp_socket.h"

#include <bit>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>

namespace corvane::source {
namespace {

// Beyond the longest datagram of any game. A longer one arrives cut to a length that none has.
constexpr size_t max_datagram_bytes = 2048;
// A few seconds of the busiest game, for when the engine is held up. The system may grant less.
constexpr int receive_buffer_bytes = 2 << 20;

// The octets already lie in network order, so they are copied as they are; only the port needs its
// bytes swapped.
sockaddr_in to_system(Endpoint endpoint) {
  return {.sin_family = AF_INET,
          .sin_port = htons(endpoint.port),
          .sin_addr = std::bit_cast<in_addr>(endpoint.address)};
}

Endpoint from_system(const sockaddr_in& address) {
  return {std::bit_cast<Ipv4Address>(address.sin_addr), ntohs(address.sin_port)};
}

sockaddr* generic(sockaddr_in& address) {
  return reinterpret_cast<sockaddr*>(&address);
}

bool set_option(const Descriptor& socket, int option, int value) {
  return setsockopt(socket.get(), SOL_SOCKET, option, &value, sizeof value) == 0;
}

}  // namespace

std::optional<Ipv4Address> Ipv4Address::parse(std::string_view text) {
  in_addr address{};
  // `inet_pton` stops at the first NUL, so without this check an address followed by a NUL and
  // other text would be accepted.
  if (text.find('\0') != std::string_view::npos ||
      inet_pton(AF_INET, std::string(text).c_str(), &address) != 1) {
    return std::nullopt;
  }
  return std::bit_cast<Ipv4Address>(address);
}

std::string Ipv4Address::text() const {
  return fmt::format("{}.{}.{}.{}", octets[0], octets[1], octets[2], octets[3]);
}

bool Ipv4Address::is_unicast() const {
  const bool multicast = octets[0] >= 224 && octets[0] <= 239;
  return !multicast && *this != Ipv4Address{} && *this != broadcast_address;
}

std::string OpenError::message_key() const {
  return port_in_use ? "conn.msg.portBusy" : "conn.msg.socketError";
}

Result<UdpSocket, OpenError> UdpSocket::open(uint16_t port, Ipv4Address local) {
  Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  sockaddr_in address = to_system({local, port});
  socklen_t length = sizeof address;
  // The chain stops at the first failure, so `errno` below belongs to that step. With port 0, only
  // `getsockname` can tell which port was bound.
  if (!socket || !set_option(socket, SO_BROADCAST, 1) ||
      !set_option(socket, SO_RCVBUF, receive_buffer_bytes) ||
      bind(socket.get(), generic(address), length) != 0 ||
      getsockname(socket.get(), generic(address), &length) != 0) {
    return tl::make_unexpected(OpenError{errno == EADDRINUSE, os_error_text()});
  }
  return UdpSocket(std::move(socket), from_system(address).port);
}

Status UdpSocket::send(ByteView bytes, Endpoint to) const {
  sockaddr_in address = to_system(to);
  if (sendto(descriptor_.get(), bytes.data(), bytes.size(), 0, generic(address), sizeof address) <
      0) {
    return fail(os_error_text());
  }
  return {};
}

Result<std::vector<Datagram>> UdpSocket::receive(Milliseconds timeout) const {
  pollfd readable{.fd = descriptor_.get(), .events = POLLIN};
  // An interrupted wait is no error: the loop below then takes whatever is there, perhaps nothing.
  if (poll(&readable, 1, static_cast<int>(timeout.count())) < 0 && errno != EINTR) {
    return fail(os_error_text());
  }
  std::vector<Datagram> datagrams;
  std::array<uint8_t, max_datagram_bytes> buffer{};
  // The limit keeps a steady flood from holding the caller here; the rest stays queued for the
  // next call.
  while (datagrams.size() < max_batch) {
    sockaddr_in sender{};
    socklen_t length = sizeof sender;
    const ssize_t size =
        recvfrom(descriptor_.get(), buffer.data(), buffer.size(), 0, generic(sender), &length);
    if (size < 0) {
      // An error is reported only if nothing was read before it; otherwise the datagrams already
      // taken are returned. A size of 0 is an empty datagram, not an end, and is passed on.
      if (errno != EAGAIN && errno != EINTR && datagrams.empty()) {
        return fail(os_error_text());
      }
      break;
    }
    datagrams.push_back({Bytes(buffer.begin(), buffer.begin() + size), from_system(sender)});
  }
  return datagrams;
}

}  // namespace corvane::source
