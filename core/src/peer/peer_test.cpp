/*
 * Exercises the peer link over real loopback sockets: streams, closing, failures, and the ways
 * through and around a relay. A typical test opens two endpoints, joins them with link() and then
 * checks both ends, since each keeps its own state and path. Where a caller's deadline has to
 * pass, the endpoint gets a stepped clock that the test moves by hand. QUIC's own timers stay on
 * the steady clock even then, so the idle time-out is tested in real time.
 */
#include "peer/peer.h"

#include <atomic>
#include <future>
#include <thread>

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "base/build_settings.h"
#include "base/testing/results.h"
#include "base/testing/stepped_clock.h"
#include "base/thread.h"
#include "peer/address.h"
#include "peer/relay_server.h"
#include "peer/testing/loopback.h"

namespace corvane::peer {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using testing::Cable;
using testing::eventually;
using testing::in;
using testing::loopback_address;
using testing::read_all;
using namespace std::chrono_literals;

constexpr std::string_view protocol = "corvane-test/1";

std::unique_ptr<Endpoint> open_endpoint(
    Milliseconds idle = 10000ms, std::string alpn = std::string(protocol),
    std::shared_ptr<const WaitClock> clock = steady_wait_clock()) {
  EndpointOptions options;
  options.alpn = std::move(alpn);
  options.idle_timeout = idle;
  // Shorter than the default of 10000 ms, so a handshake that cannot succeed fails sooner.
  options.handshake_timeout = 3000ms;
  options.clock = std::move(clock);
  return must(Endpoint::open(options));
}

uint16_t port_of(const Endpoint& endpoint) {
  // at(0) throws on an empty list, so an endpoint without any address fails the test instead of
  // reading past the end.
  return decode_address(endpoint.address())->reachable.at(0).port;
}

struct Linked {
  std::unique_ptr<Connection> dialled;
  std::unique_ptr<Connection> accepted;
};

// Dials `to` from `from` and returns both ends. `address` replaces the plain loopback address when
// a test wants another route or an edited address. `clock` must suit the endpoints, because they
// measure these deadlines on the clock they were opened with.
Linked link(Endpoint& from, Endpoint& to, std::optional<std::string> address = {},
            const WaitClock& clock = *steady_wait_clock()) {
  // The accept needs a thread of its own, since dial() blocks this one until the handshake is
  // over. The future's destructor waits for that thread, so the captured references stay valid
  // even if the dial throws.
  auto accepting = std::async(std::launch::async, [&] { return to.accept(in(5000ms, clock)); });
  auto dialled = must(from.dial(address.value_or(loopback_address(to)), in(5000ms, clock)));
  return {std::move(dialled), must(accepting.get())};
}

TEST(PeerLink, CarriesBytesBothWaysAndEachSideKnowsTheOthersKey) {
  auto driver = open_endpoint();
  auto engineer = open_endpoint();
  Linked linked = link(*engineer, *driver);

  auto engineer_stream = must(linked.dialled->open_stream(in(2000ms)));
  must(engineer_stream->write("hello", in(2000ms)));
  engineer_stream->finish();
  auto driver_stream = must(linked.accepted->accept_stream(in(2000ms)));
  EXPECT_EQ(read_all(*driver_stream, in(2000ms)), "hello");

  // The engineer has already finished its sending side; that ends one direction only, and it can
  // still read the answer.
  must(driver_stream->write("welcome", in(2000ms)));
  driver_stream->finish();
  EXPECT_EQ(read_all(*engineer_stream, in(2000ms)), "welcome");

  // The keys are compared crosswise: each connection must report the key of the endpoint at the
  // far end.
  EXPECT_EQ(linked.dialled->peer_key(), driver->key());
  EXPECT_EQ(linked.accepted->peer_key(), engineer->key());
  EXPECT_EQ(linked.dialled->path(), Path::direct);
  EXPECT_FALSE(linked.dialled->closed());
}

TEST(PeerLink, LargeTransfersArriveIntactAndAreAcknowledged) {
  auto driver = open_endpoint();
  auto engineer = open_endpoint();
  Linked linked = link(*engineer, *driver);
  // 12 MiB and 17 bytes, so the length is no multiple of a round buffer size.
  std::string sent(12 * 1024 * 1024 + 17, '\0');
  for (size_t i = 0; i < sent.size(); ++i) {
    // The pattern starts 0, 247, 238 (for i = 1, 7919 >> 5 is 247; for i = 2, 15838 >> 5 is 494,
    // whose low byte is 238). It repeats only after 8192 bytes, so a piece shifted by less than
    // that shows up in the comparison.
    sent[i] = static_cast<char>((i * 7919) >> 5);
  }
  auto stream = must(linked.dialled->open_stream(in(2000ms)));
  // write() waits for the peer's flow control, so writing and reading must run side by side; on
  // one thread the write could wait for a reader that never starts.
  auto writing = std::async(std::launch::async, [&] {
    // Two writes of unequal size check that the second continues the stream exactly where the
    // first stopped.
    must(stream->write(sent.substr(0, 5000), in(10000ms)));
    must(stream->write(sent.substr(5000), in(10000ms)));
    stream->finish();
  });
  auto received = must(linked.accepted->accept_stream(in(5000ms)));
  EXPECT_EQ(read_all(*received, in(10000ms)), sent);
  // Passes on any exception of the writer and makes sure that everything was queued before the
  // count of unacknowledged bytes is checked.
  writing.get();
  // The reader having all the bytes does not mean that its last acknowledgements are back, so the
  // count is polled and not read once.
  EXPECT_TRUE(eventually([&] { return stream->unacknowledged_bytes() == 0; }, 3000ms))
      << stream->unacknowledged_bytes() << " bytes unacknowledged";
}

TEST(PeerLink, CloseCodeAndReasonReachThePeer) {
  struct Case {
    uint64_t code;
    std::string reason;
    std::string read_error;
  };
  // The first case shows the rule for an empty reason: the peer still gets the empty text in its
  // CloseInfo, while reads and writes report "closed".
  const Case cases[] = {{0, "", "closed"},
                        {2, "sharing stopped", "sharing stopped"},
                        {3, "too far behind", "too far behind"}};
  auto driver = open_endpoint();
  auto engineer = open_endpoint();
  // The endpoints are shared by all the cases, so this also shows that closing a connection leaves
  // its endpoint able to dial and accept again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    Linked linked = link(*engineer, *driver);
    auto stream = must(linked.dialled->open_stream(in(2000ms)));
    must(stream->write("x", in(2000ms)));
    auto peer_stream = must(linked.accepted->accept_stream(in(2000ms)));

    std::array<std::byte, 8> buffer{};
    // Tells the main thread that the first byte has been read. Without it the close could overtake
    // that byte, and the first read would fail instead of the second.
    std::promise<void> first_byte;
    auto blocked_read = std::async(std::launch::async, [&] {
      // The first byte, then a wait that the close must end.
      EXPECT_EQ(must(peer_stream->read_some(buffer, in(5000ms))), 1u);
      first_byte.set_value();
      return error_of(peer_stream->read_some(buffer, in(5000ms)));
    });
    first_byte.get_future().wait();
    linked.dialled->close(c.code, c.reason);
    // Has to change nothing: both ends are checked below for the first code, never 9.
    linked.dialled->close(9, "later calls do nothing");

    const auto own = linked.dialled->closed();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->code, c.code);
    EXPECT_TRUE(own->by_application);
    const auto peer = linked.accepted->wait_closed(in(3000ms));
    ASSERT_TRUE(peer);
    EXPECT_EQ(peer->code, c.code);
    EXPECT_EQ(peer->reason, c.reason);
    EXPECT_TRUE(peer->by_application);
    // The blocked read must end with the close reason, well before its own deadline of five
    // seconds.
    EXPECT_EQ(blocked_read.get(), c.read_error);
    // The closing side gets the same text from its own stream as the peer does.
    EXPECT_EQ(error_of(stream->write("more", in(1000ms))), c.read_error);
  }
}

// The driver's clock moves on once the dial has failed: had a connection come in, the accept
// would have taken it instead of timing out.
TEST(PeerLink, DiallerRefusesAPeerThatCannotProveTheKeyOfTheAddress) {
  const auto clock = std::make_shared<corvane::testing::SteppedClock>();
  auto driver = open_endpoint(10000ms, std::string(protocol), clock);
  auto impostor_key = open_endpoint();
  auto engineer = open_endpoint();
  PeerAddress address = *decode_address(loopback_address(*driver));
  const std::string other = impostor_key->key();
  // The address now leads to the driver's socket but names the impostor's key, which the driver
  // cannot prove.
  std::copy(other.begin(), other.end(), address.key.begin());

  // Fixed before the thread starts, so that moving the clock by one hour reaches it exactly. Taken
  // inside the thread, it could be read after the move and lie an hour too late.
  const Instant patience = clock->now() + 1h;
  auto accepting = std::async(std::launch::async, [&] { return driver->accept(patience); });
  EXPECT_EQ(error_of(engineer->dial(encode_address(address), in(3000ms))), "unreachable");
  clock->move_on(1h);
  // The driver never got a connection, so no stream could have carried anything.
  EXPECT_EQ(error_of(accepting.get()), "timed out");
}

TEST(PeerLink, RefusesAnotherApplicationProtocol) {
  const auto clock = std::make_shared<corvane::testing::SteppedClock>();
  auto driver = open_endpoint(10000ms, std::string(protocol), clock);
  auto stranger = open_endpoint(10000ms, "other/1");
  const Instant patience = clock->now() + 1h;
  auto accepting = std::async(std::launch::async, [&] { return driver->accept(patience); });
  // The driver's TLS alert ends the dial at once, long before the handshake would time out.
  const Instant start = SteadyClock::now();
  EXPECT_EQ(error_of(stranger->dial(loopback_address(*driver), in(3000ms))), "unreachable");
  // Half of the 3000 ms that both the dial's deadline and the handshake time-out allow, so a dial
  // that merely timed out fails here.
  EXPECT_LT(elapsed_ms(start), 1500.0);
  clock->move_on(1h);
  EXPECT_EQ(error_of(accepting.get()), "timed out");
}

TEST(PeerLink, DialErrors) {
  const auto clock = std::make_shared<corvane::testing::SteppedClock>();
  auto engineer = open_endpoint(10000ms, std::string(protocol), clock);
  EXPECT_EQ(error_of(engineer->dial("", in(100ms))), "invalid address");
  EXPECT_EQ(error_of(engineer->dial("\x01short", in(100ms))), "invalid address");

  // Nobody answers at this port: the deadline comes first.
  auto gone = open_endpoint();
  // Read while the endpoint is open, so the address is well formed and names a port that really
  // was in use.
  const std::string address = loopback_address(*gone);
  gone->close();
  auto dialling = std::async(std::launch::async, [&] { return engineer->dial(address, in(1h)); });
  // The clock may move only once the dial is waiting on it; otherwise the step could come before
  // the wait that it is meant to end.
  ASSERT_TRUE(clock->wait_for_waits(1));
  clock->move_on(1h);
  EXPECT_EQ(error_of(dialling.get()), "timed out");

  engineer->close();
  // The same readable address as above, so the error comes from the closed endpoint and not from
  // the text.
  EXPECT_EQ(error_of(engineer->dial(address, in(300ms))), "closed");
  EXPECT_EQ(error_of(engineer->accept(in(300ms))), "closed");
}

TEST(PeerLink, ClosingTheEndpointEndsEveryWait) {
  const auto clock = std::make_shared<corvane::testing::SteppedClock>();
  auto driver = open_endpoint(10000ms, std::string(protocol), clock);
  auto engineer = open_endpoint(10000ms, std::string(protocol), clock);
  Linked linked = link(*engineer, *driver);
  auto stream = must(linked.dialled->open_stream(in(2000ms)));
  // link() has already taken the only incoming connection, so this accept has nothing to return
  // and blocks. The read blocks too, as the driver sends nothing.
  auto accepting = std::async(std::launch::async, [&] { return driver->accept(in(10000ms)); });
  auto reading = std::async(std::launch::async, [&] {
    std::array<std::byte, 8> buffer{};
    return stream->read_some(buffer, in(10000ms));
  });
  // Both threads must be waiting before the close; otherwise they might find the endpoint closed
  // on entry and the test would not show that a wait is ended.
  ASSERT_TRUE(clock->wait_for_waits(2));
  const Instant start = SteadyClock::now();
  engineer->close();
  driver->close();
  EXPECT_EQ(error_of(accepting.get()), "closed");
  // Only the failure is checked here, not its text.
  EXPECT_FALSE(reading.get());
  EXPECT_LT(elapsed_ms(start), 1000.0);
  EXPECT_TRUE(linked.dialled->closed());
}

TEST(PeerLink, KeepAliveHoldsAQuietLinkAndIdleTimeOutEndsADeadOne) {
  auto driver = open_endpoint(1000ms);
  auto engineer = open_endpoint(1000ms);
  Cable cable(port_of(*driver));
  // The dialled address carries the cable's port in place of the driver's, so the link runs
  // through something the test can cut.
  Linked linked = link(*engineer, *driver, loopback_address(*driver, cable.port()));

  // Three idle periods without a byte of data: the pings keep it up.
  EXPECT_FALSE(linked.dialled->wait_closed(in(3000ms)));
  EXPECT_FALSE(linked.accepted->closed());

  // Opened before the cut, so that a stream which existed while the link was up can be asked for
  // its error afterwards.
  auto stream = must(linked.dialled->open_stream(in(1000ms)));
  cable.cut();
  const Instant cut_at = SteadyClock::now();
  const auto end = linked.dialled->wait_closed(in(3000ms));
  ASSERT_TRUE(end);
  EXPECT_FALSE(end->by_application);
  EXPECT_EQ(end->reason, "connection lost");
  // The idle time-out is 1000 ms; the rest is slack for a slow machine.
  EXPECT_LT(elapsed_ms(cut_at), 2500.0);
  std::array<std::byte, 8> buffer{};
  EXPECT_EQ(error_of(stream->read_some(buffer, in(100ms))), "connection lost");
  // No close can cross the cut cable, so the other end has to find out through its own idle
  // time-out.
  const auto other_end = linked.accepted->wait_closed(in(2000ms));
  ASSERT_TRUE(other_end);
  EXPECT_EQ(other_end->reason, "connection lost");
}

TEST(PeerLink, StrayDatagramsNeverEndALink) {
  auto driver = open_endpoint();
  auto engineer = open_endpoint();
  Linked linked = link(*engineer, *driver);
  auto stream = must(linked.dialled->open_stream(in(2000ms)));
  must(stream->write("a", in(2000ms)));
  auto peer_stream = must(linked.accepted->accept_stream(in(2000ms)));

  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  // Eleven datagrams of 0 to 1600 bytes. Literals that hold zero bytes are given with their
  // length, because a plain literal would end at the first zero. The empty one arrives as a
  // receive of 0 bytes, which the reading loop does not take for an error.
  const std::vector<std::string> strays = {
      "",
      std::string(1, '\x01'),
      std::string("\x01\x40", 2),
      std::string("\x01\xc0\x00\x00\x00\x01\x10", 7),
      std::string(1300, '\x01'),
      std::string(1600, '\x15'),
      std::string("\x15") + std::string(40, '\0'),
      std::string("\x20") + std::string(144, '\x07'),
      std::string("\x21") + std::string(144, '\x07'),
      std::string("\x13\x04\x01\x02\x03\x04\x00\x01", 8),
      std::string("\x11") + std::string(16, 'c'),
  };
  // Both ends get all of them, from a socket that belongs to neither endpoint.
  for (const uint16_t port : {port_of(*driver), port_of(*engineer)}) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
    for (const std::string& stray : strays) {
      ::sendto(fd, stray.data(), stray.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
  }
  ::close(fd);

  // Sent after the strays on the same stream, so "ab" shows that the link still works and has lost
  // nothing.
  must(stream->write("b", in(2000ms)));
  stream->finish();
  EXPECT_EQ(read_all(*peer_stream, in(2000ms)), "ab");
  EXPECT_FALSE(linked.dialled->closed());
  EXPECT_FALSE(linked.accepted->closed());
}

TEST(PeerLink, SeveralConnectionsShareOneSocket) {
  auto driver = open_endpoint();
  std::vector<std::unique_ptr<Endpoint>> engineers;
  std::vector<std::future<Result<std::unique_ptr<Connection>>>> dials;
  for (int i = 0; i < 4; ++i) {
    engineers.push_back(open_endpoint());
  }
  // The dials start only when the vector is complete, since the lambdas refer to its elements and
  // growth would move them.
  for (auto& engineer : engineers) {
    dials.push_back(std::async(
        std::launch::async, [&] { return engineer->dial(loopback_address(*driver), in(5000ms)); }));
  }
  // Connections may come in any order, so they are filed by the peer's key and not by position.
  std::map<std::string, std::unique_ptr<Connection>> accepted;
  for (size_t i = 0; i < engineers.size(); ++i) {
    auto connection = must(driver->accept(in(5000ms)));
    // std::move is only a cast; the pointer is still set while peer_key() is called and is emptied
    // by the assignment that follows.
    accepted[connection->peer_key()] = std::move(connection);
  }
  std::vector<std::unique_ptr<Connection>> dialled;
  for (auto& dial : dials) {
    dialled.push_back(must(dial.get()));
  }
  for (size_t i = 0; i < engineers.size(); ++i) {
    auto stream = must(dialled[i]->open_stream(in(2000ms)));
    // The number in the text would show up a packet that reached the wrong one of the four
    // connections.
    must(stream->write("engineer " + std::to_string(i), in(2000ms)));
    stream->finish();
  }
  for (size_t i = 0; i < engineers.size(); ++i) {
    ASSERT_TRUE(accepted.contains(engineers[i]->key()));
    auto stream = must(accepted[engineers[i]->key()]->accept_stream(in(2000ms)));
    EXPECT_EQ(read_all(*stream, in(2000ms)), "engineer " + std::to_string(i));
  }
}

TEST(PeerRelay, TheEnvironmentNamesTheRelayOverTheBuildSetting) {
  const char* before = std::getenv("CORVANE_RELAY");
  // A copy, because later changes to the environment may overwrite the memory that getenv() points
  // to.
  const std::string saved = before != nullptr ? before : "";
  ::unsetenv("CORVANE_RELAY");
  EXPECT_EQ(default_relay(), build::relay);
  ::setenv("CORVANE_RELAY", "192.0.2.1:7842", 1);
  EXPECT_EQ(default_relay(), "192.0.2.1:7842");
  // Set to nothing, it turns the build's relay off.
  ::setenv("CORVANE_RELAY", "", 1);
  EXPECT_EQ(default_relay(), "");
  // Set to nothing and not set at all mean different things to default_relay(), so each is
  // restored as it was.
  if (before != nullptr) {
    ::setenv("CORVANE_RELAY", saved.c_str(), 1);
  } else {
    ::unsetenv("CORVANE_RELAY");
  }
}

std::unique_ptr<Endpoint> open_endpoint_with(
    const std::string& relay, std::shared_ptr<const WaitClock> clock = steady_wait_clock()) {
  EndpointOptions options;
  options.alpn = std::string(protocol);
  options.relay = relay;
  options.clock = std::move(clock);
  return must(Endpoint::open(options));
}

TEST(PeerRelay, AnEndpointRegistersAndNamesTheRelayAndItsPublicAddressFirst) {
  auto relay = must(RelayServer::open("127.0.0.1", 0));
  // Opening waits for the relay's answer, up to online_wait, so the address read next can already
  // hold the public one.
  auto endpoint = open_endpoint_with(relay->address());
  const PeerAddress address = *decode_address(endpoint->address());
  EXPECT_EQ(address.relay, relay->address());
  ASSERT_FALSE(address.reachable.empty());
  EXPECT_EQ(address.reachable[0], (UdpAddress{0x7f000001, port_of(*endpoint)}));
  EXPECT_EQ(std::string(as_text(address.key)), endpoint->key());
}

TEST(PeerRelay, OverIPv6TheRelayNamesThePublicAddressAndTheDiallerReachesIt) {
  auto relay = RelayServer::open("::1", 0);
  if (!relay) {
    GTEST_SKIP() << "this machine has no IPv6 loopback: " << relay.error();
  }
  auto driver = open_endpoint_with((*relay)->address());
  // Opened without a relay, so the engineer has no way to the driver but the address it is given.
  auto engineer = open_endpoint();
  PeerAddress address = *decode_address(driver->address());
  const UdpAddress public_address = *parse_host("::1", port_of(*driver));
  ASSERT_FALSE(address.reachable.empty());
  EXPECT_EQ(address.reachable[0], public_address);
  // Nothing but the IPv6 address, and no relay in common.
  address.reachable = {public_address};
  Linked linked = link(*engineer, *driver, encode_address(address));
  auto stream = must(linked.dialled->open_stream(in(2000ms)));
  must(stream->write("over six", in(2000ms)));
  stream->finish();
  auto peer_stream = must(linked.accepted->accept_stream(in(2000ms)));
  EXPECT_EQ(read_all(*peer_stream, in(2000ms)), "over six");
  EXPECT_EQ(linked.dialled->path(), Path::direct);
}

TEST(PeerRelay, ARelayThatNeverAnswersStillLeavesTheDirectWay) {
  // A port that nobody serves: the registration waits in vain, for the time to wait for the relay
  // on the endpoint's clock, and goes on trying.
  auto silent = must(RelayServer::open("127.0.0.1", 0));
  const std::string relay = silent->address();
  // Frees the port, so that the address stays well formed but nobody answers there.
  silent.reset();
  const auto clock = std::make_shared<corvane::testing::SteppedClock>();
  const Instant start = SteadyClock::now();
  // Both endpoints open at the same time, so that one step of the clock ends both waits.
  auto opening = std::async(std::launch::async, [&] { return open_endpoint_with(relay, clock); });
  auto engineer_opening =
      std::async(std::launch::async, [&] { return open_endpoint_with(relay, clock); });
  ASSERT_TRUE(clock->wait_for_waits(2));
  // Exactly the default wait, which open_endpoint_with leaves unchanged.
  clock->move_on(EndpointOptions{}.online_wait);
  auto engineer = engineer_opening.get();
  auto driver = opening.get();
  EXPECT_LT(elapsed_ms(start), 4000.0);
  const PeerAddress address = *decode_address(driver->address());
  // The relay stays in the address although it has not answered, as registration goes on in the
  // background.
  EXPECT_EQ(address.relay, relay);
  // The deadlines must come from the stepped clock that both endpoints use.
  Linked linked = link(*engineer, *driver, {}, *clock);
  auto stream = must(linked.dialled->open_stream(in(2000ms, *clock)));
  must(stream->write("straight", in(2000ms, *clock)));
  stream->finish();
  auto peer_stream = must(linked.accepted->accept_stream(in(2000ms, *clock)));
  EXPECT_EQ(read_all(*peer_stream, in(2000ms, *clock)), "straight");
  EXPECT_EQ(linked.dialled->path(), Path::direct);
}

TEST(PeerRelay, ConnectsThroughTheRelayAloneAndThenFindsTheDirectPath) {
  auto relay = must(RelayServer::open("127.0.0.1", 0));
  auto driver = open_endpoint_with(relay->address());
  auto engineer = open_endpoint_with(relay->address());
  // No address to try directly: the first packets can only go through the relay.
  PeerAddress address = *decode_address(driver->address());
  address.reachable.clear();
  Linked linked = link(*engineer, *driver, encode_address(address));
  auto stream = must(linked.dialled->open_stream(in(2000ms)));
  must(stream->write("through", in(2000ms)));
  auto peer_stream = must(linked.accepted->accept_stream(in(2000ms)));

  // The driver probes the address that the relay saw, the engineer answers and probes back.
  EXPECT_TRUE(eventually([&] { return linked.accepted->path() == Path::direct; }, 3000ms));
  // Each side is polled for itself: a route turns direct only when an answer to one of its own
  // probes comes back, so one end can be direct while the other is not.
  EXPECT_TRUE(eventually([&] { return linked.dialled->path() == Path::direct; }, 3000ms));
  // The same stream goes on across the change of path, and its bytes must still arrive whole and
  // in order.
  must(stream->write(" and direct", in(2000ms)));
  stream->finish();
  EXPECT_EQ(read_all(*peer_stream, in(2000ms)), "through and direct");
}

// On loopback the probes soon find the driver's own address as well; that only the relay is left
// once every straight way is cut shows in scripts/nat-test.
TEST(PeerRelay, ACutDirectPathDoesNotEndTheLink) {
  auto relay = must(RelayServer::open("127.0.0.1", 0));
  auto driver = open_endpoint_with(relay->address());
  auto engineer = open_endpoint_with(relay->address());
  Cable cable(port_of(*driver));
  PeerAddress address = *decode_address(driver->address());
  // The cable is the only direct address given, so the first direct path can be cut while the
  // relay stays up.
  address.reachable = {UdpAddress{0x7f000001, cable.port()}};
  Linked linked = link(*engineer, *driver, encode_address(address));
  EXPECT_TRUE(eventually([&] { return linked.dialled->path() == Path::direct; }, 3000ms));
  auto stream = must(linked.dialled->open_stream(in(2000ms)));
  must(stream->write("before", in(2000ms)));
  auto peer_stream = must(linked.accepted->accept_stream(in(2000ms)));

  cable.cut();
  must(stream->write(" after", in(3000ms)));
  stream->finish();
  // The longer deadline leaves time for the lost bytes to be sent again over another path.
  EXPECT_EQ(read_all(*peer_stream, in(5000ms)), "before after");
  EXPECT_FALSE(linked.dialled->closed());
}

}  // namespace
}  // namespace corvane::peer
