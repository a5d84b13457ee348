/*
 * Runs a real source against pretended consoles on loopback sockets, and checks both the
 * heartbeats that reach the far end and the status that comes back. Time is an argument, so
 * seconds of streaming or silence pass without being waited for. A step moves the clock, polls,
 * then reads what was heard; reading drains the socket, so it shows only the heartbeats since the
 * last look.
 */
#include "source/gt7_source.h"

#include <gtest/gtest.h>

#include "source/testing/pretend_game.h"

namespace corvane::source {
namespace {

using protocol::PacketMode;
using protocol::PacketVariant;

constexpr Ipv4Address other_machine{{127, 0, 0, 2}};

// The order of the members matters: the source is built last, from the console's port and the
// clock. It receives on a port that the system picks, which `stream` has to look up in the status.
struct Link {
  PretendGame console;
  Instant now{};
  Gt7Source source;

  explicit Link(std::optional<Ipv4Address> address, PacketMode mode = PacketMode::automatic)
      : source(testing::must(open_gt7({.console = address,
                                       .receive_port = 0,
                                       .send_port = console.port(),
                                       .mode = mode,
                                       .search_addresses = {loopback_address}},
                                      now))) {}

  std::vector<Gt7Reception> poll_after(int ms) { return source.poll(now += Milliseconds(ms)); }
  EngineStatus status() const { return source.status(now); }

  void stream(const PretendGame& from, int32_t id, PacketVariant variant = PacketVariant::c) const {
    const auto plain = protocol::write_packet({.variant = variant, .packet_id = id});
    from.send(protocol::encrypt(plain, 5).bytes(), status().local_port);
  }

  void expect(ConnectionState state, std::string_view message_key) const {
    EXPECT_EQ(status().state, state);
    EXPECT_EQ(status().message_key, message_key);
  }
};

TEST(Gt7Source, ConnectsLosesTheConsoleAndRecovers) {
  Link link(loopback_address, PacketMode::b);
  link.poll_after(0);
  EXPECT_EQ(link.console.heard(), "B");
  link.expect(ConnectionState::connecting, "conn.msg.connecting");
  link.poll_after(2000);
  EXPECT_EQ(link.console.heard(), "B");
  link.expect(ConnectionState::waiting_for_game, "conn.msg.waiting");

  // The console may stick to another variant than the one asked for.
  link.stream(link.console, 1, PacketVariant::a);
  EXPECT_EQ(link.poll_after(10).at(0).packet.variant, PacketVariant::a);
  link.expect(ConnectionState::packets_received, "conn.msg.packetsReceived");
  // The last heartbeat left at 2000 ms, and these polls run from 3010 to 7010 ms. While packets
  // flow the interval is 5000 ms, so only the fifth poll sends one.
  for (int second = 1; second <= 5; ++second) {
    link.stream(link.console, 1 + second);
    link.poll_after(1000);
    EXPECT_EQ(link.console.heard(), second == 5 ? "B" : "");
  }
  link.expect(ConnectionState::connected, "conn.msg.connected");

  link.poll_after(3000);
  link.expect(ConnectionState::connection_lost, "conn.msg.lost");
  EXPECT_EQ(link.console.heard(), "B");
  EXPECT_EQ(link.status().packet_rate, 0);
  // The id leaps from 6 to 5000 across the silence, and none of that gap may count as dropped.
  link.stream(link.console, 5000);
  link.poll_after(10);
  link.expect(ConnectionState::packets_received, "conn.msg.packetsReceived");
  EXPECT_EQ(link.status().dropped_estimate, 0U);
}

TEST(Gt7Source, AutomaticModeFallsBackButAlwaysAsksForCFirst) {
  Link link(loopback_address);
  for (int second = 0; second < 6; ++second) {
    link.poll_after(second == 0 ? 0 : 800);
    link.poll_after(200);
  }
  // Rounds open at 0, 1000 and so on to 5000 ms, each with C. The first three stay alone; the
  // polls 200 ms into the last three add ~, B and A.
  EXPECT_EQ(link.console.heard(), "CCCC~CBCA");
  for (int second = 1; second <= 5; ++second) {
    link.stream(link.console, second, PacketVariant::a);
    link.poll_after(second == 1 ? 10 : 1500);
  }
  // The polls fell at 5210, 6710, 8210, 9710 and 11210 ms. Only the last is at least 5000 ms after
  // the round at 5000 ms, and it asks for the variant that is arriving.
  EXPECT_EQ(link.console.heard(), "A");
}

TEST(Gt7Source, CountsLossStrangersAndNoise) {
  Link link(loopback_address);
  // Lengths go from 0 to 3000 bytes, so an empty datagram and some longer than the receive buffer
  // are included. All 31 fit into one batch of 64.
  for (int i = 0; i < 31; ++i) {
    link.console.send(Bytes(static_cast<size_t>(i) * 100, 7), link.status().local_port);
  }
  EXPECT_TRUE(link.poll_after(0).empty());
  link.expect(ConnectionState::decryption_error, "conn.msg.decrypt");

  // Three ids are missing between 10 and 14. The late 12 neither lowers that count nor becomes the
  // id that 15 is measured from, which would add two more.
  for (const int32_t id : {10, 14, 12, 15}) {
    link.stream(link.console, id);
  }
  link.stream(PretendGame(other_machine), 16);
  EXPECT_EQ(link.poll_after(10).size(), 4U);
  const EngineStatus status = link.status();
  EXPECT_EQ(status.decrypt_errors, 31U);
  EXPECT_EQ(status.ignored_packets, 1U);
  EXPECT_EQ(status.dropped_estimate, 3U);
  EXPECT_EQ(status.packet_id, 15);
}

TEST(Gt7Source, SearchTakesTheFirstConsoleThatStreams) {
  Link link(std::nullopt);
  link.poll_after(0);
  EXPECT_EQ(link.console.heard(), "C");
  link.expect(ConnectionState::connecting, "conn.msg.searching");

  // The system software's answer earns a heartbeat of its own, and is no failure to decrypt.
  link.console.send(as_bytes("HTTP/1.1 200 Ok\nhost-type:PS5\n"), link.status().local_port);
  link.poll_after(10);
  EXPECT_EQ(link.console.heard(), "C");
  EXPECT_EQ(link.status().decrypt_errors, 0U);

  link.stream(PretendGame(other_machine), 1);
  EXPECT_TRUE(link.poll_after(10).at(0).ended_search);
  EXPECT_EQ(link.status().ps_ip, "127.0.0.2");
  EXPECT_FALSE(link.status().discovering);
}

TEST(Gt7Source, SearchGivesUp) {
  Link link(std::nullopt);
  link.poll_after(7000);
  EXPECT_TRUE(link.source.search_failed());
  link.expect(ConnectionState::disconnected, "conn.msg.notFound");
}

TEST(Gt7Source, ReportsABusyPortAndBlockedHeartbeats) {
  const Link link(loopback_address);
  const auto second =
      open_gt7({.console = loopback_address, .receive_port = link.status().local_port}, {});
  EXPECT_EQ(second.error().message_key(), "conn.msg.portBusy");

  // Nothing can be sent to port 0.
  Gt7Source blocked =
      testing::must(open_gt7({.console = loopback_address, .receive_port = 0, .send_port = 0}, {}));
  // One second is the shortest time between rounds, so both polls attempt a heartbeat.
  const Instant later = Instant() + Milliseconds(1000);
  blocked.poll({});
  blocked.poll(later);
  EXPECT_EQ(blocked.status(later).message_key, "conn.msg.sendBlocked");
}

}  // namespace
}  // namespace corvane::source
