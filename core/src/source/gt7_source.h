#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/clock.h"
#include "protocol/packet.h"
#include "source/heartbeat_schedule.h"
#include "source/packet_meter.h"
#include "source/status.h"
#include "source/udp_socket.h"

namespace corvane::source {

struct Gt7Options {
  std::optional<Ipv4Address> console;  // Without one, the source begins by searching.
  Milliseconds heartbeat_interval{5000};
  uint16_t receive_port = 33740;
  uint16_t send_port = 33739;
  protocol::PacketMode mode = protocol::PacketMode::automatic;
  // Where a search asks. Empty for every local network.
  std::vector<Ipv4Address> search_addresses;
};

// A datagram of the console, decrypted and read.
struct Gt7Reception {
  protocol::DecryptedPacket plain;  // `plain.bytes()` is what a recording stores.
  protocol::Gt7Packet packet;
  bool ended_search = false;  // Its sender has just become the source's `console()`.
};

// Decrypts and reads a datagram into `reception`, which should be new, copying nothing on the way.
// False when the datagram is not GT7 telemetry.
bool decode_gt7(ByteView datagram, Gt7Reception& reception);

// Nothing when the datagram is not GT7 telemetry.
std::optional<Gt7Reception> decode_gt7(ByteView datagram);

// The link to a PlayStation running GT7, which streams only to whoever keeps sending it heartbeats.
// Not thread-safe.
class Gt7Source {
 public:
  Gt7Source(UdpSocket socket, Gt7Options options, Instant now);

  // Sends the heartbeats and search probes that are due, and returns the packets that have arrived.
  // Waits only while there are none: up to 10 ms, or 50 ms on a silent link. Everything else that
  // arrives is counted.
  std::vector<Gt7Reception> poll(Instant now);

  // Looks for a console on the local networks, and takes the first that sends telemetry. Later
  // polls bring a reception with `ended_search`, or make `search_failed()` true.
  void find_playstation(Instant now);

  // Kept within 1 to 10 seconds.
  void set_heartbeat_interval(Milliseconds interval) { heartbeats_.set_interval(interval); }

  // For a packet that the caller threw away, such as a repeated one.
  void count_ignored() { ++ignored_; }

  ConnectionState link_state(Instant now) const;
  EngineStatus status(Instant now) const;

  const std::optional<Ipv4Address>& console() const { return options_.console; }
  bool searching() const { return search_.has_value(); }
  bool search_failed() const { return search_failed_; }
  uint32_t consecutive_socket_errors() const { return consecutive_socket_errors_; }
  const std::optional<std::string>& last_error() const { return last_error_; }

 private:
  struct Search {
    Instant deadline;
    Instant next_probe;
  };

  void continue_search(Instant now);
  void send_heartbeat(protocol::PacketVariant variant, Ipv4Address to, Instant now);
  // False for a datagram that brings no packet; `reception` then holds nothing of use.
  bool accept(const Datagram& datagram, Instant now, Gt7Reception& reception);
  void adopt_playstation(Ipv4Address sender, protocol::PacketVariant variant, Instant now);
  void count_packet(const Gt7Reception& reception, Instant now);
  std::string_view message_key(ConnectionState state) const;

  UdpSocket socket_;
  Gt7Options options_;
  Instant opened_at_;
  HeartbeatSchedule heartbeats_;
  std::optional<Search> search_;
  bool search_failed_ = false;

  std::optional<protocol::PacketVariant> requested_;
  std::optional<Instant> last_heartbeat_;
  uint64_t heartbeats_sent_ = 0;
  uint32_t consecutive_send_errors_ = 0;
  uint32_t consecutive_socket_errors_ = 0;
  std::optional<std::string> last_error_;

  PacketMeter meter_;
  std::optional<protocol::PacketVariant> received_;
  std::optional<int32_t> packet_id_;
  uint64_t dropped_ = 0;
  uint64_t irregular_sizes_ = 0;
  uint64_t ignored_ = 0;
  uint64_t undecryptable_ = 0;
  uint64_t consecutive_undecryptable_ = 0;
};

Result<Gt7Source, OpenError> open_gt7(Gt7Options options, Instant now);

}  // namespace corvane::source
