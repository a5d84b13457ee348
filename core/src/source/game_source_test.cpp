/*
 * Runs sources and the detector against pretend games over real loopback sockets. Time is passed
 * in by hand, so seconds of silence cost no waiting, while the datagrams really travel. Ports are
 * mostly opened as 0 and read back from the status, which keeps the tests clear of ports already
 * in use. The last test covers only the ranking of network interfaces.
 */
#include "source/game_source.h"

#include <gtest/gtest.h>

#include "games/ac/decoder.h"
#include "games/demo/f1_stream.h"
#include "games/forza/layout.h"
#include "source/detection.h"
#include "source/interfaces.h"
#include "source/testing/pretend_game.h"

namespace corvane::source {
namespace {

using games::GameId;
using testing::error_of;
using testing::must;

// Counts from the clock's zero, the same origin from which the sources work out their
// milliseconds.
Instant at_ms(int ms) {
  return Instant() + Milliseconds(ms);
}

// A datagram of each game that sends unasked, which gives a sample on its own.
std::vector<std::pair<GameId, Bytes>> lone_datagrams() {
  // Apart from F1's, these are zeros of a certain length: that length is enough for the game to be
  // recognised.
  return {{GameId::f1, games::F1Stream(1).next_frame().back()},
          {GameId::forza, Bytes(331)},
          {GameId::fh, Bytes(324)},
          {GameId::ams2, Bytes(559)}};
}

TEST(GameSource, WaitsReceivesLosesAndRecovers) {
  for (const auto& [game, datagram] : lone_datagrams()) {
    SCOPED_TRACE(json::name_of(game));
    const PretendGame pc;
    const auto source = must(open_source(game, 0, std::nullopt));
    const uint16_t port = source->status({}).local_port;
    // The source still holds its port, so a second one cannot open it.
    EXPECT_EQ(error_of(open_source(game, port, std::nullopt)), "conn.msg.portBusy");

    pc.send(as_bytes("noise"), port);
    EXPECT_TRUE(source->poll(at_ms(0)).empty());
    EXPECT_EQ(source->status(at_ms(0)).message_key, "conn.msg.waitingGame");

    pc.send(datagram, port);
    PretendGame(Ipv4Address{{127, 0, 0, 2}}).send(datagram, port);
    EXPECT_EQ(source->poll(at_ms(0)).size(), 1U);
    const EngineStatus status = source->status(at_ms(2900));
    EXPECT_EQ(status.state, ConnectionState::connected);
    EXPECT_EQ(status.ps_ip, "127.0.0.1");
    EXPECT_EQ(status.unknown_sizes, 1U);
    EXPECT_EQ(status.ignored_packets, 1U);

    // The limit itself still counts as received; one millisecond more is lost.
    EXPECT_EQ(source->status(at_ms(3000)).message_key, "conn.msg.receivingGame");
    EXPECT_EQ(source->status(at_ms(3001)).message_key, "conn.msg.lostGame");
    // The same source recovers when data comes again, without being reopened.
    pc.send(datagram, port);
    EXPECT_EQ(source->poll(at_ms(9000)).size(), 1U);
    EXPECT_EQ(source->status(at_ms(9000)).message_key, "conn.msg.receivingGame");
  }
}

// The game may stop, or turn to zeros, just after the line.
TEST(GameSource, LetsALapClosedInTheLastDatagramThroughOnceTheStreamIsQuiet) {
  // Fills in only the lap time and the laps done, besides a first field of 1; the rest stays zero.
  const auto forza_datagram = [](uint16_t laps_done, float lap_time_s) {
    Bytes bytes(games::forza::motorsport_7_size);
    store_le<int32_t>(bytes, 0, 1);
    store_le<float>(bytes, games::forza::dash::motorsport_offset + 60, lap_time_s);
    store_le<uint16_t>(bytes, games::forza::dash::motorsport_offset + 68, laps_done);
    return bytes;
  };
  const PretendGame pc;
  const auto source = must(open_source(GameId::forza, 0, std::nullopt));
  const uint16_t port = source->status({}).local_port;
  pc.send(forza_datagram(0, 80), port);
  pc.send(forza_datagram(0, 80), port);
  EXPECT_EQ(source->poll(at_ms(0)).size(), 2U);
  // The laps done go from 0 to 1 while the lap time is only 0.01 s, so the sample is held back and
  // the poll returns nothing.
  pc.send(forza_datagram(1, 0.01F), port);
  EXPECT_TRUE(source->poll(at_ms(20)).empty());
  pc.send(Bytes(games::forza::motorsport_7_size), port);
  // The datagram of zeros gives a sample still on lap 1; it neither releases nor discards the one
  // held back.
  EXPECT_EQ(source->poll(at_ms(40)).at(0).input.lap_count, 1);
  // The sample arrived at 20 ms, so at 1019 ms it is still held and at 1020 ms it comes out, with
  // lap 2.
  EXPECT_TRUE(source->poll(at_ms(20 + 999)).empty());
  const std::vector<games::Sample> line = source->poll(at_ms(20 + 1000));
  ASSERT_EQ(line.size(), 1U);
  EXPECT_EQ(line[0].input.lap_count, 2);
}

TEST(GameSource, AssettoCorsaShakesHandsAndSubscribesAgainAfterSilence) {
  // Three 32-bit little-endian numbers: 1, 1 and the operation. The braces build the string from
  // single characters, so its zero bytes do not end it.
  const auto request = [](char operation) {
    return std::string{1, 0, 0, 0, 1, 0, 0, 0, operation, 0, 0, 0};
  };
  EXPECT_EQ(error_of(open_source(GameId::ac, std::nullopt, std::nullopt)), "conn.msg.pcIpRequired");
  const PretendGame pc;
  auto source = must(open_source(GameId::ac, pc.port(), loopback_address));
  const uint16_t port = source->status({}).local_port;
  Bytes car_packet(328);
  car_packet[0] = 'a';

  // The poll at 500 ms falls inside the one-second interval and sends nothing, hence two
  // handshakes and not three.
  for (const int ms : {0, 500, 1000}) {
    source->poll(at_ms(ms));
  }
  EXPECT_EQ(pc.heard(), request(0) + request(0));
  pc.send(games::ac::handshake_answer("bmw_m3_e30%junk", "ks_nurburgring", "gp"), port);
  // The first car packet of a session waits for a second to agree with it.
  pc.send(car_packet, port);
  pc.send(car_packet, port);
  const games::Sample first = source->poll(at_ms(1010)).at(0);
  EXPECT_EQ(pc.heard(), request(1));
  // The name is cut at the percent sign.
  EXPECT_EQ(games::find_meta(first.meta, games::meta_key::car_name), "bmw_m3_e30");
  EXPECT_EQ(first.input.track_hint.value().id, "ks_nurburgring/gp");

  // The last datagram came at 1010 ms. After 2990 ms of silence the source leaves (3) and shakes
  // hands again (0) in one poll.
  source->poll(at_ms(4000));
  EXPECT_EQ(pc.heard(), request(3) + request(0));
  pc.send(games::ac::handshake_answer("bmw_m3_e30", "monza", "monza"), port);
  pc.send(car_packet, port);
  pc.send(car_packet, port);
  EXPECT_EQ(source->poll(at_ms(4010)).at(0).input.session_key, "bmw_m3_e30@monza");
  source.reset();
  // The 1 is the second subscription; the 3 is sent by the destructor.
  EXPECT_EQ(pc.heard(), request(1) + request(3));
}

TEST(GameSource, SharedMemoryGamesSayThatTheyNeedWindows) {
  for (const GameId game : {GameId::acc, GameId::acevo, GameId::lmu, GameId::iracing}) {
    EXPECT_EQ(must(open_source(game, std::nullopt, std::nullopt))->status({}).message_key,
              "conn.msg.windowsOnly");
  }
}

TEST(GameDetector, HandsOverTheSocketAndTheFirstDatagram) {
  for (const auto& [game, datagram] : lone_datagrams()) {
    const PretendGame pc;
    // The first port is already held by `pc`, so it is left out and the status reports the free
    // port opened after it.
    GameDetector detector(std::array<uint16_t, 2>{pc.port(), 0}, 0);
    const uint16_t port =
        game == GameId::ams2 ? detector.ams2_port() : detector.status().local_port;
    // A hundred bytes fit no game: they are counted, and the detector goes on listening.
    pc.send(Bytes(100), port);
    EXPECT_EQ(detector.poll(), nullptr);
    EXPECT_EQ(detector.status().unknown_sizes, 1U);
    pc.send(datagram, port);
    const auto source = detector.poll();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->game(), game);
    // Nothing is sent after the detection, so this sample must come from the datagram that the
    // detector had read.
    EXPECT_EQ(source->poll({}).size(), 1U);
    EXPECT_EQ(source->status({}).local_port, port);
  }
  // Each port asked for is taken, so no socket opens and the detector reports busy ports instead
  // of waiting.
  const PretendGame squatter;
  const GameDetector shut_out(std::array{squatter.port()}, squatter.port());
  EXPECT_EQ(shut_out.status().message_key, "conn.msg.portBusy");
  EXPECT_EQ(shut_out.ams2_port(), 0);
}

// Its packets bear no mark, and one in a hundred of Assetto Corsa's looks like its race packet.
TEST(GameDetector, TakesAutomobilista2OnlyOnItsOwnPort) {
  const PretendGame pc;
  GameDetector detector(std::array<uint16_t, 1>{0}, 0);
  Bytes look_alike(328);
  look_alike[10] = 1;
  // The same bytes are sent to both ports, so only the port can make the difference.
  pc.send(look_alike, detector.status().local_port);
  EXPECT_EQ(detector.poll(), nullptr);
  pc.send(look_alike, detector.ams2_port());
  const auto source = detector.poll();
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->game(), GameId::ams2);
}

TEST(Interfaces, TheHomeNetworkComesFirst) {
  std::vector<LocalInterface> interfaces{{"virbr0", {{192, 168, 122, 1}}},
                                         {"eth1", {{169, 254, 3, 4}}},
                                         {"eth0", {{10, 0, 0, 5}}},
                                         {"wlan0", {{192, 168, 0, 9}}}};
  rank_interfaces(interfaces);
  std::string order;
  for (const LocalInterface& interface : interfaces) {
    order += interface.name + " ";
  }
  EXPECT_EQ(order, "wlan0 eth0 eth1 virbr0 ");
}

}  // namespace
}  // namespace corvane::source
