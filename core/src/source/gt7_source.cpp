/*
 * Keeps a PlayStation sending GT7 telemetry and turns its datagrams into decoded packets. Each
 * poll runs the search if there is one, sends the heartbeats that are due, then receives and
 * filters what came. During a search heartbeats go to broadcast addresses, and the first datagram
 * that decodes makes its sender the console and ends the search. Counters for errors, gaps and
 * timing are updated on the way, and the status is worked out from them on request.
 */
#include "source/gt7_source.h"

#include "source/interfaces.h"

namespace corvane::source {
namespace {

using protocol::PacketVariant;

constexpr Milliseconds receive_timeout{10};
constexpr Milliseconds connecting_period{2000};
constexpr Milliseconds first_packets_period{1000};
// Long enough for the automatic mode to have tried every variant.
constexpr Milliseconds search_period{7000};
constexpr Milliseconds probe_interval{1000};
constexpr uint64_t max_consecutive_undecryptable = 30;
constexpr uint32_t send_errors_when_blocked = 2;
// A longer jump in the packet ids is the game starting over, not packets lost.
constexpr int32_t max_countable_gap = 599;

// The system software answers these, which finds a console that ignores a broadcast heartbeat.
struct ConsoleProbe {
  uint16_t port;
  std::string_view text;
};
constexpr ConsoleProbe console_probes[] = {
    {9302, "SRCH * HTTP/1.1\ndevice-discovery-protocol-version:00030010\n"},  // PS5
    {987, "SRCH * HTTP/1.1\ndevice-discovery-protocol-version:00020020\n"},   // PS4
};
constexpr std::string_view probe_answer = "HTTP/1.1 ";
constexpr std::string_view probe_answer_awake = "HTTP/1.1 200";

// Addresses in the options replace the broadcast ones altogether. Otherwise each interface's own
// broadcast address is added to the general one. The list is built anew on each call, so an
// interface that appears during a search is included.
std::vector<Ipv4Address> search_addresses(const Gt7Options& options) {
  if (!options.search_addresses.empty()) {
    return options.search_addresses;
  }
  std::vector<Ipv4Address> addresses{broadcast_address};
  for (const LocalInterface& interface : local_interfaces()) {
    if (interface.broadcast) {
      addresses.push_back(*interface.broadcast);
    }
  }
  return addresses;
}

}  // namespace

// Reading needs the decrypted bytes and the variant found with them, so the order is fixed. On
// failure `reception` may be partly filled and must not be used.
bool decode_gt7(ByteView datagram, Gt7Reception& reception) {
  return protocol::decrypt_and_detect(datagram, reception.plain) &&
         protocol::read_packet(reception.plain.variant, reception.plain.bytes(), reception.packet);
}

std::optional<Gt7Reception> decode_gt7(ByteView datagram) {
  std::optional<Gt7Reception> reception(std::in_place);
  if (!decode_gt7(datagram, *reception)) {
    reception.reset();
  }
  return reception;
}

Result<Gt7Source, OpenError> open_gt7(Gt7Options options, Instant now) {
  UdpSocket socket = TRY(UdpSocket::open(options.receive_port));
  return Gt7Source(std::move(socket), std::move(options), now);
}

Gt7Source::Gt7Source(UdpSocket socket, Gt7Options options, Instant now)
    : socket_(std::move(socket)),
      options_(std::move(options)),
      opened_at_(now),
      heartbeats_(options_.mode, options_.heartbeat_interval) {
  // With a console in the options no search starts, and heartbeats go straight to it.
  if (!console()) {
    find_playstation(now);
  }
}

void Gt7Source::find_playstation(Instant now) {
  // Setting the next probe to now makes the first poll probe at once. A console already known is
  // kept, and still gets heartbeats during the search.
  search_ = Search{.deadline = now + search_period, .next_probe = now};
  search_failed_ = false;
  heartbeats_.restart();
}

std::vector<Gt7Reception> Gt7Source::poll(Instant now) {
  if (searching()) {
    continue_search(now);
  }
  // The received variant is passed on only while packets flow; after a silence the schedule is no
  // longer told of it.
  if (const auto variant = heartbeats_.due(now, meter_.flowing(now) ? received_ : std::nullopt)) {
    for (const Ipv4Address address :
         searching() ? search_addresses(options_) : std::vector<Ipv4Address>()) {
      send_heartbeat(*variant, address, now);
    }
    if (console()) {
      // After a failed search with no console known, neither branch has an address, and nothing is
      // sent until a new search.
      send_heartbeat(*variant, *console(), now);
    }
  }

  const auto datagrams = socket_.receive(meter_.flowing(now) ? receive_timeout : silent_timeout);
  if (!datagrams) {
    ++consecutive_socket_errors_;
    last_error_ = datagrams.error();
    return {};
  }
  consecutive_socket_errors_ = 0;
  std::vector<Gt7Reception> receptions;
  receptions.reserve(datagrams->size());
  for (const Datagram& datagram : *datagrams) {
    // Decodes straight into the new element of the vector and takes it out again if the datagram
    // is refused, so no reception has to be copied.
    if (!accept(datagram, now, receptions.emplace_back())) {
      receptions.pop_back();
    }
  }
  return receptions;
}

void Gt7Source::continue_search(Instant now) {
  if (now >= search_->deadline) {
    // Past the deadline no last probe is sent. The failure stays on record until a packet is
    // adopted or a new search begins.
    search_.reset();
    search_failed_ = true;
  } else if (now >= search_->next_probe) {
    search_->next_probe = now + probe_interval;
    for (const Ipv4Address address : search_addresses(options_)) {
      for (const ConsoleProbe& probe : console_probes) {
        // A network that refuses these refuses the heartbeats too, and those report it.
        std::ignore = socket_.send(as_bytes(probe.text), {address, probe.port});
      }
    }
  }
}

void Gt7Source::send_heartbeat(PacketVariant variant, Ipv4Address to, Instant now) {
  // Set before sending, so the status shows what was asked for even when the send fails.
  requested_ = variant;
  const std::string_view letter(&protocol::format_of(variant).letter, 1);
  if (const Status sent = socket_.send(as_bytes(letter), {to, options_.send_port}); !sent) {
    ++consecutive_send_errors_;
    last_error_ = sent.error();
    return;
  }
  // One success ends the run of failures that makes the status say that sending is blocked.
  consecutive_send_errors_ = 0;
  last_error_.reset();
  ++heartbeats_sent_;
  last_heartbeat_ = now;
}

bool Gt7Source::accept(const Datagram& datagram, Instant now, Gt7Reception& reception) {
  const Ipv4Address sender = datagram.sender.address;
  if (const std::string_view text = as_text(datagram.bytes); text.starts_with(probe_answer)) {
    if (searching() && text.starts_with(probe_answer_awake)) {
      // The answer only shows that a console is awake, so it is sent a heartbeat directly but not
      // adopted; that takes a telemetry packet that decodes.
      send_heartbeat(requested_.value_or(PacketVariant::c), sender, now);
    }
    return false;
  }
  // Two consoles in one stream would make nonsense of the laps.
  if (!searching() && console() && sender != *console()) {
    ++ignored_;
    return false;
  }
  if (!decode_gt7(datagram.bytes, reception)) {
    ++undecryptable_;
    ++consecutive_undecryptable_;
    return false;
  }
  // Must be noted before the console is adopted, because adopting it clears the search.
  reception.ended_search = searching();
  if (searching() || !console()) {
    adopt_playstation(sender, reception.packet.variant, now);
  }
  count_packet(reception, now);
  return true;
}

void Gt7Source::adopt_playstation(Ipv4Address sender, PacketVariant variant, Instant now) {
  options_.console = sender;
  search_.reset();
  search_failed_ = false;
  // Asks the console directly without waiting for the next due heartbeat. A mode that fixes the
  // variant decides it; otherwise it is the one just received.
  send_heartbeat(protocol::fixed_variant(options_.mode).value_or(variant), sender, now);
}

void Gt7Source::count_packet(const Gt7Reception& reception, Instant now) {
  const int32_t id = reception.packet.packet_id;
  // Subtracting in 64 bits cannot overflow, and the cast back wraps, so the step from the largest
  // id to the smallest is 1. The first packet has step 0.
  const auto step = static_cast<int32_t>(int64_t{id} - packet_id_.value_or(id));
  // Going from id 10 to 13 is step 3, so two packets count as lost. A step of 600 counts none.
  if (step > 1 && step <= max_countable_gap) {
    dropped_ += static_cast<uint64_t>(step - 1);
  }
  // A packet that comes late must not make the next one look like another gap.
  if (step >= 0 || step < -max_countable_gap) {
    packet_id_ = id;
  }
  received_ = reception.packet.variant;
  irregular_sizes_ += reception.plain.irregular_size ? 1 : 0;
  consecutive_undecryptable_ = 0;
  meter_.record(now);
}

ConnectionState Gt7Source::link_state(Instant now) const {
  // The order is the priority: flowing packets hide undecryptable ones, and a link that once
  // worked is reported as lost rather than as a failed search.
  if (meter_.flowing(now)) {
    return now - meter_.flowing_since() < first_packets_period ? ConnectionState::packets_received
                                                               : ConnectionState::connected;
  }
  // Takes 31 in a row, since one good packet sets the count back to zero.
  if (consecutive_undecryptable_ > max_consecutive_undecryptable) {
    return ConnectionState::decryption_error;
  }
  if (meter_.has_received()) {
    return ConnectionState::connection_lost;
  }
  if (search_failed_) {
    return ConnectionState::disconnected;
  }
  return now - opened_at_ < connecting_period ? ConnectionState::connecting
                                              : ConnectionState::waiting_for_game;
}

std::string_view Gt7Source::message_key(ConnectionState state) const {
  // Two failed sends in a row count as blocked, but not during a search, where some broadcast
  // addresses may fail while others work.
  const bool blocked = !searching() && consecutive_send_errors_ >= send_errors_when_blocked;
  const auto unless_blocked = [&](std::string_view key) {
    return blocked ? "conn.msg.sendBlocked" : key;
  };
  switch (state) {
    case ConnectionState::connecting:
      return searching() ? "conn.msg.searching" : unless_blocked("conn.msg.connecting");
    case ConnectionState::waiting_for_game:
      return searching() ? "conn.msg.searching" : unless_blocked("conn.msg.waiting");
    case ConnectionState::connection_lost:
      return unless_blocked("conn.msg.lost");
    case ConnectionState::connected:
      return "conn.msg.connected";
    case ConnectionState::packets_received:
      return "conn.msg.packetsReceived";
    case ConnectionState::decryption_error:
      return "conn.msg.decrypt";
    // Reached when disconnected, which `link_state` returns only after a failed search.
    default:
      return search_failed_ ? "conn.msg.notFound" : "conn.msg.idle";
  }
}

EngineStatus Gt7Source::status(Instant now) const {
  const ConnectionState state = link_state(now);
  EngineStatus status{.source = DataSource::live,
                      .state = state,
                      .local_port = socket_.port(),
                      .mode = options_.mode,
                      .requested = requested_,
                      .packet_type = received_,
                      .packet_id = packet_id_,
                      .dropped_estimate = dropped_,
                      .heartbeats_sent = heartbeats_sent_,
                      .decrypt_errors = undecryptable_,
                      .unknown_sizes = irregular_sizes_,
                      .ignored_packets = ignored_,
                      .discovering = searching(),
                      .message_key = std::string(message_key(state)),
                      .last_error = last_error_};
  meter_.report(now, status);
  // Needs the received count that the meter has just filled in. With 5 lost and 95 received the
  // loss is 5 percent; the check keeps the division from being 0 by 0.
  if (dropped_ > 0) {
    status.packet_loss_pct = 100.0 * static_cast<double>(dropped_) /
                             static_cast<double>(dropped_ + status.packets_received);
  }
  if (console()) {
    status.ps_ip = console()->text();
  }
  if (last_heartbeat_) {
    status.heartbeat_age_ms = age_ms(*last_heartbeat_, now);
  }
  return status;
}

}  // namespace corvane::source
