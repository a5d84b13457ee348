#pragma once

#include <optional>

#include <sys/socket.h>

#include "peer/address.h"

// UDP addresses as the socket calls take and give them. The link's sockets are IPv6 sockets that
// carry IPv4 too (as mapped addresses), or, where the system has no IPv6, IPv4 sockets.
namespace corvane::peer {

struct SocketAddress {
  sockaddr_storage storage{};
  socklen_t length = 0;
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

// Nothing for an IPv6 address when the socket is IPv4 alone.
std::optional<SocketAddress> to_socket_address(const UdpAddress& address, bool ipv6_socket);
// Nothing for a family other than IPv4 and IPv6.
std::optional<UdpAddress> from_socket_address(const sockaddr* address);

}  // namespace corvane::peer
