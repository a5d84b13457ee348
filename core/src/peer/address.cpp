#include "peer/address.h"

#include <algorithm>
#include <charconv>

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>

#include "peer/peer.h"

namespace corvane::peer {

namespace {

constexpr UdpAddress::Ip v4_mapped_prefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
constexpr uint8_t family_v4 = 4;
constexpr uint8_t family_v6 = 6;
constexpr size_t v6_prefix_bytes = 8;

std::optional<uint16_t> parse_port(std::string_view text) {
  unsigned port = 0;
  const auto [next, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  if (error != std::errc{} || next != text.data() + text.size() || port == 0 || port > 65535) {
    return std::nullopt;
  }
  return static_cast<uint16_t>(port);
}

}  // namespace

UdpAddress::UdpAddress(uint32_t ipv4, uint16_t port) : ip(v4_mapped_prefix), port(port) {
  for (size_t i = 0; i < 4; ++i) {
    ip[12 + i] = static_cast<uint8_t>(ipv4 >> (24 - 8 * i));
  }
}

bool UdpAddress::is_v4() const {
  return std::equal(ip.begin(), ip.begin() + 12, v4_mapped_prefix.begin());
}

uint32_t UdpAddress::v4() const {
  if (!is_v4()) {
    return 0;
  }
  return (uint32_t{ip[12]} << 24) | (uint32_t{ip[13]} << 16) | (uint32_t{ip[14]} << 8) | ip[15];
}

bool UdpAddress::same_host(const UdpAddress& other) const {
  if (is_v4() || other.is_v4()) {
    return ip == other.ip;
  }
  return std::equal(ip.begin(), ip.begin() + v6_prefix_bytes, other.ip.begin());
}

std::string to_text(const UdpAddress& address) {
  if (address.is_v4()) {
    const uint32_t ip = address.v4();
    return fmt::format("{}.{}.{}.{}:{}", ip >> 24, (ip >> 16) & 0xff, (ip >> 8) & 0xff, ip & 0xff,
                       address.port);
  }
  std::array<char, INET6_ADDRSTRLEN> text{};
  ::inet_ntop(AF_INET6, address.ip.data(), text.data(), text.size());
  return fmt::format("[{}]:{}", text.data(), address.port);
}

std::optional<UdpAddress> parse_host(std::string_view host, uint16_t port) {
  const std::string text(host);
  if (text.find(':') != std::string::npos) {
    UdpAddress::Ip ip{};
    if (::inet_pton(AF_INET6, text.c_str(), ip.data()) != 1) {
      return std::nullopt;
    }
    return UdpAddress(ip, port);
  }
  in_addr ip{};
  if (::inet_pton(AF_INET, text.c_str(), &ip) != 1) {
    return std::nullopt;
  }
  return UdpAddress(ntohl(ip.s_addr), port);
}

std::optional<UdpAddress> parse_udp_address(std::string_view text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  const auto port = parse_port(text.substr(colon + 1));
  std::string_view host = text.substr(0, colon);
  const bool bracketed = host.size() > 2 && host.front() == '[' && host.back() == ']';
  if (bracketed) {
    host = host.substr(1, host.size() - 2);
  }
  // An IPv6 host needs its brackets, so that the port cannot be taken for a part of it.
  if (!port || bracketed != (host.find(':') != std::string_view::npos)) {
    return std::nullopt;
  }
  return parse_host(host, *port);
}

void append_udp_address(Bytes& out, const UdpAddress& address) {
  if (address.is_v4()) {
    out.push_back(family_v4);
    out.insert(out.end(), address.ip.begin() + 12, address.ip.end());
  } else {
    out.push_back(family_v6);
    out.insert(out.end(), address.ip.begin(), address.ip.end());
  }
  out.push_back(static_cast<uint8_t>(address.port >> 8));
  out.push_back(static_cast<uint8_t>(address.port));
}

std::optional<UdpAddress> read_udp_address(ByteReader& reader) {
  const auto family = reader.take(1);
  if (!family || ((*family)[0] != family_v4 && (*family)[0] != family_v6)) {
    return std::nullopt;
  }
  const bool v4 = (*family)[0] == family_v4;
  const auto ip = reader.take(v4 ? 4 : 16);
  const auto port = reader.take(2);
  if (!ip || !port) {
    return std::nullopt;
  }
  UdpAddress address;
  if (v4) {
    address.ip = v4_mapped_prefix;
  }
  std::copy(ip->begin(), ip->end(), address.ip.end() - static_cast<ptrdiff_t>(ip->size()));
  // An IPv4 address has one form on the wire.
  if (!v4 && address.is_v4()) {
    return std::nullopt;
  }
  address.port = static_cast<uint16_t>(((*port)[0] << 8) | (*port)[1]);
  return address;
}

std::string encode_address(const PeerAddress& address) {
  Bytes out;
  out.push_back(address_version);
  out.insert(out.end(), address.key.begin(), address.key.end());
  const size_t relay_length = std::min(address.relay.size(), max_relay_length);
  out.push_back(static_cast<uint8_t>(relay_length));
  append(out, as_bytes(std::string_view(address.relay).substr(0, relay_length)));
  const size_t count = std::min(address.reachable.size(), max_reachable_addresses);
  out.push_back(static_cast<uint8_t>(count));
  for (size_t i = 0; i < count; ++i) {
    append_udp_address(out, address.reachable[i]);
  }
  return std::string(as_text(out));
}

std::optional<PeerAddress> decode_address(std::string_view bytes) {
  ByteReader reader(as_bytes(bytes));
  const auto version = reader.take(1);
  const auto key = reader.take(32);
  const auto relay_length = reader.take(1);
  if (!version || (*version)[0] != address_version || !key || !relay_length) {
    return std::nullopt;
  }
  PeerAddress address;
  std::copy(key->begin(), key->end(), address.key.begin());
  const auto relay = reader.take((*relay_length)[0]);
  const auto count = reader.take(1);
  if (!relay || !count || (*count)[0] > max_reachable_addresses) {
    return std::nullopt;
  }
  address.relay = std::string(as_text(*relay));
  for (size_t i = 0; i < (*count)[0]; ++i) {
    const auto reachable = read_udp_address(reader);
    if (!reachable || reachable->port == 0) {
      return std::nullopt;
    }
    address.reachable.push_back(*reachable);
  }
  if (!reader.rest().empty()) {
    return std::nullopt;
  }
  return address;
}

bool readable_address(std::string_view address) {
  return decode_address(address).has_value();
}

}  // namespace corvane::peer
