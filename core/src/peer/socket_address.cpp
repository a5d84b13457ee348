/*
 * Converts between the link's own UDP address and the sockaddr forms of the system. Ports, and
 * IPv4 addresses on an IPv4 socket, change between host and network byte order, while IPv6 bytes
 * are copied as they are.
 */
#include "peer/socket_address.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace corvane::peer {

std::optional<SocketAddress> to_socket_address(const UdpAddress& address, bool ipv6_socket) {
  SocketAddress result;
  // The socket's family decides, not the address's: an IPv6 socket takes IPv4 targets in mapped
  // form, ::ffff:a.b.c.d.
  if (ipv6_socket) {
    auto& v6 = reinterpret_cast<sockaddr_in6&>(result.storage);
    v6.sin6_family = AF_INET6;
    std::memcpy(v6.sin6_addr.s6_addr, address.ip.data(), address.ip.size());
    v6.sin6_port = htons(address.port);
    result.length = sizeof v6;
    return result;
  }
  if (!address.is_v4()) {
    return std::nullopt;
  }
  auto& v4 = reinterpret_cast<sockaddr_in&>(result.storage);
  v4.sin_family = AF_INET;
  v4.sin_addr.s_addr = htonl(address.v4());
  v4.sin_port = htons(address.port);
  result.length = sizeof v4;
  return result;
}

// The family field tells which structure the pointer really refers to, so it is read before any
// cast.
std::optional<UdpAddress> from_socket_address(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return UdpAddress(ntohl(v4->sin_addr.s_addr), ntohs(v4->sin_port));
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    UdpAddress::Ip ip{};
    std::memcpy(ip.data(), v6->sin6_addr.s6_addr, ip.size());
    return UdpAddress(ip, ntohs(v6->sin6_port));
  }
  return std::nullopt;
}

}  // namespace corvane::peer
