#include "peer/address.h"

#include <charconv>

#include <fmt/format.h>

#include "peer/peer.h"

namespace corvane::peer {

std::string to_text(const UdpAddress& address) {
  return fmt::format("{}.{}.{}.{}:{}", address.ip >> 24, (address.ip >> 16) & 0xff,
                     (address.ip >> 8) & 0xff, address.ip & 0xff, address.port);
}

std::optional<UdpAddress> parse_udp_address(std::string_view text) {
  UdpAddress address;
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int part = 0; part < 4; ++part) {
    unsigned value = 0;
    const auto [next, error] = std::from_chars(at, end, value);
    if (error != std::errc{} || value > 255 || next == at || next == end) {
      return std::nullopt;
    }
    address.ip = (address.ip << 8) | value;
    if (*next != (part < 3 ? '.' : ':')) {
      return std::nullopt;
    }
    at = next + 1;
  }
  unsigned port = 0;
  const auto [next, error] = std::from_chars(at, end, port);
  if (error != std::errc{} || next != end || port == 0 || port > 65535) {
    return std::nullopt;
  }
  address.port = static_cast<uint16_t>(port);
  return address;
}

void append_udp_address(Bytes& out, const UdpAddress& address) {
  out.push_back(4);
  for (int shift = 24; shift >= 0; shift -= 8) {
    out.push_back(static_cast<uint8_t>(address.ip >> shift));
  }
  out.push_back(static_cast<uint8_t>(address.port >> 8));
  out.push_back(static_cast<uint8_t>(address.port));
}

std::optional<UdpAddress> read_udp_address(ByteReader& reader) {
  const auto bytes = reader.take(udp_address_size);
  if (!bytes || (*bytes)[0] != 4) {
    return std::nullopt;
  }
  UdpAddress address;
  for (size_t i = 1; i < 5; ++i) {
    address.ip = (address.ip << 8) | (*bytes)[i];
  }
  address.port = static_cast<uint16_t>(((*bytes)[5] << 8) | (*bytes)[6]);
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
