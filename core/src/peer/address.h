#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

// The serialised endpoint address that travels inside an engineer code, and the UDP addresses that
// the link's own datagrams carry. Every decoder here reads bytes from strangers: it checks each
// length and count before it takes bytes, and refuses trailing bytes.
namespace corvane::peer {

using PublicKey = std::array<uint8_t, 32>;

// An IPv4 or IPv6 address and a port. An IPv4 address is held in its IPv6-mapped form
// (::ffff:a.b.c.d), so that each address has one form and one socket can serve both families.
struct UdpAddress {
  using Ip = std::array<uint8_t, 16>;

  UdpAddress() = default;
  // The IPv4 address in host order.
  UdpAddress(uint32_t ipv4, uint16_t port);
  UdpAddress(const Ip& ip, uint16_t port) : ip(ip), port(port) {}

  bool is_v4() const;
  // The IPv4 address in host order; 0 for an IPv6 one.
  uint32_t v4() const;
  // Addresses of one host count together: an IPv4 address alone, an IPv6 address by its /64.
  bool same_host(const UdpAddress& other) const;
  auto operator<=>(const UdpAddress&) const = default;

  Ip ip{};
  uint16_t port = 0;
};

// "1.2.3.4:5" or "[2001:db8::1]:5".
std::string to_text(const UdpAddress& address);
// Either form of to_text(); a port of 0 is refused.
std::optional<UdpAddress> parse_udp_address(std::string_view text);
// "1.2.3.4" or "2001:db8::1", without brackets.
std::optional<UdpAddress> parse_host(std::string_view host, uint16_t port);

// A UDP address on the wire: family 4 with four address bytes, or family 6 with sixteen, then the
// port big-endian. An IPv4 address always travels as family 4.
void append_udp_address(Bytes& out, const UdpAddress& address);
std::optional<UdpAddress> read_udp_address(ByteReader& reader);

inline constexpr uint8_t address_version = 1;
// More would only lengthen the engineer code; the public address comes first.
inline constexpr size_t max_reachable_addresses = 8;
inline constexpr size_t max_relay_length = 255;

struct PeerAddress {
  PublicKey key{};
  // "host:port" of the relay that the endpoint registered with; empty without one.
  std::string relay;
  std::vector<UdpAddress> reachable;
  bool operator==(const PeerAddress&) const = default;
};

// version, key, relay length and text, address count and addresses.
std::string encode_address(const PeerAddress& address);
std::optional<PeerAddress> decode_address(std::string_view bytes);

}  // namespace corvane::peer
