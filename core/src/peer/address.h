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

// An IPv4 address and port, both in host order.
struct UdpAddress {
  uint32_t ip = 0;
  uint16_t port = 0;
  auto operator<=>(const UdpAddress&) const = default;
};

std::string to_text(const UdpAddress& address);
// "1.2.3.4:5"; a port of 0 is refused.
std::optional<UdpAddress> parse_udp_address(std::string_view text);

// A UDP address on the wire: family 4, four address bytes, the port big-endian.
inline constexpr size_t udp_address_size = 7;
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
