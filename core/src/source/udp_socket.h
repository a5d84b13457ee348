#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "base/clock.h"
#include "base/descriptor.h"
#include "base/result.h"

// The games and the consoles speak IPv4 only.
namespace corvane::source {

struct Ipv4Address {
  std::array<uint8_t, 4> octets{};

  // A dotted quad, and nothing around it.
  static std::optional<Ipv4Address> parse(std::string_view text);
  std::string text() const;

  // Names one machine: neither 0.0.0.0, nor the broadcast address, nor a multicast group.
  bool is_unicast() const;

  bool operator==(const Ipv4Address&) const = default;
};

inline constexpr Ipv4Address loopback_address{{127, 0, 0, 1}};
inline constexpr Ipv4Address broadcast_address{{255, 255, 255, 255}};

struct Endpoint {
  Ipv4Address address;
  uint16_t port = 0;
};

struct Datagram {
  Bytes bytes;
  Endpoint sender;
};

struct OpenError {
  bool port_in_use = false;
  std::string text;

  // "conn.msg.portBusy" or "conn.msg.socketError".
  std::string message_key() const;
  operator std::string() const { return text; }  // NOLINT(google-explicit-constructor): for TRY.
};

class UdpSocket {
 public:
  static constexpr size_t max_batch = 64;

  // Port 0 takes any free one. The port is never shared, so that a second telemetry program shows
  // up as a busy port and not as half of the packets missing.
  static Result<UdpSocket, OpenError> open(uint16_t port, Ipv4Address local = {});

  uint16_t port() const { return port_; }

  // The address may be a broadcast address.
  Status send(ByteView bytes, Endpoint to) const;

  // What has arrived, up to `max_batch` datagrams. Waits only while there is nothing.
  Result<std::vector<Datagram>> receive(Milliseconds timeout) const;

 private:
  UdpSocket(Descriptor descriptor, uint16_t port)
      : descriptor_(std::move(descriptor)), port_(port) {}

  Descriptor descriptor_;
  uint16_t port_;
};

}  // namespace corvane::source
