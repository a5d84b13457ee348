/*
 * Sends the simulated car's packets over a loopback socket and notes each lap as its end goes out.
 * knock and feed both send through send_next and pace themselves by the newest packet id on the
 * page.
 */
#include "race_feed.h"

#include <thread>

#include "page_socket.h"
#include "source/gt7_source.h"

namespace corvane::endurance {
namespace {

constexpr auto knock_interval = Milliseconds(20);
constexpr auto knock_patience = std::chrono::seconds(20);
constexpr auto stall_patience = std::chrono::seconds(20);

}  // namespace

Result<uint16_t> free_udp_port() {
  auto socket = source::UdpSocket::open(0, source::loopback_address);
  if (!socket) {
    return fail(socket.error().text);
  }
  // The socket closes on return, which frees the port for the program to bind.
  return socket->port();
}

Result<RaceFeed> RaceFeed::open(uint16_t program_port) {
  auto socket = source::UdpSocket::open(0, source::loopback_address);
  if (!socket) {
    return fail(socket.error().text);
  }
  return RaceFeed(*std::move(socket), {source::loopback_address, program_port});
}

Status RaceFeed::send_next() {
  const protocol::PacketBytes datagram = demo_.next_datagram();
  // Decoding the datagram itself takes the lap figures from the very bytes the program receives.
  const auto sent = source::decode_gt7(datagram.bytes());
  if (!sent) {
    return fail("the simulated car made a packet that does not decode");
  }
  const protocol::Gt7Packet& packet = sent->packet;
  // A count going from 4 to 5 with a last lap of 92345 ms records lap 4 with that time. The step
  // from 0 to 1 starts the first lap and records none.
  if (packet.lap_count == lap_count_ + 1 && lap_count_ >= 1 && packet.last_lap_ms > 0) {
    laps_.push_back({.lap = lap_count_, .time_ms = packet.last_lap_ms});
  }
  lap_count_ = packet.lap_count;
  return socket_.send(datagram.bytes(), program_);
}

Status RaceFeed::knock(PageSocket& page) {
  const Instant give_up = SteadyClock::now() + knock_patience;
  while (page.newest_packet_id() == 0) {
    if (SteadyClock::now() > give_up) {
      return fail("the program showed no frame within {} s of the first packet",
                  knock_patience.count());
    }
    TRY(send_next());
    page.await_packet(1, knock_interval);
  }
  return {};
}

Status RaceFeed::feed(PageSocket& page, uint64_t count) {
  for (uint64_t sent = 0; sent < count; ++sent) {
    // With 1000 packets sent, id 936 must have been shown before the next goes out. For the first
    // 64 the bound is not above 0, so nothing waits.
    const auto ahead = static_cast<int64_t>(packets_sent()) - window;
    if (page.newest_packet_id() < ahead && !page.await_packet(ahead, stall_patience)) {
      return fail("the program took no packet for {} s, at packet {}", stall_patience.count(),
                  page.newest_packet_id());
    }
    TRY(send_next());
  }
  return {};
}

}  // namespace corvane::endurance
