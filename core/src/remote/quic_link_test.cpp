// A driver's app and engineers' apps over the real peer link on loopback: what the link in memory
// cannot show, such as QUIC's own flow control and a network that goes away under a follow.

#include <future>

#include <gtest/gtest.h>

#include "base/testing/results.h"
#include "base/testing/stepped_clock.h"
#include "base/thread.h"
#include "bridge/dispatch.h"
#include "peer/address.h"
#include "peer/relay_server.h"
#include "peer/testing/loopback.h"
#include "remote/testing/link_rig.h"

namespace corvane::remote {
namespace {

using namespace std::chrono_literals;
using corvane::testing::error_of;
using corvane::testing::must;
using peer::testing::Cable;
using peer::testing::loopback_address;
using testing::LinkApp;
using testing::params;
using testing::RawEngineer;
using testing::text_of;

// The real link without a relay, and with a short idle time-out so that a cut shows soon.
Result<std::unique_ptr<peer::Endpoint>> open_real(peer::EndpointOptions options) {
  options.relay.clear();
  options.idle_timeout = 1000ms;
  options.handshake_timeout = 2000ms;
  return peer::Endpoint::open(std::move(options));
}

std::unique_ptr<peer::Endpoint> engineer_endpoint() {
  return must(open_real({.alpn = std::string(wire::protocol_name)}));
}

// The code with only the driver's loopback address in it, or with a cable's port in its place.
std::string on_loopback(const std::string& code, std::optional<uint16_t> port = {}) {
  const wire::EngineerCode parsed = must(wire::parse_engineer_code(code));
  return wire::format_engineer_code(parsed.secret, loopback_address(parsed.address, port));
}

uint16_t port_of(const std::string& code) {
  const std::string address = must(wire::parse_engineer_code(code)).address;
  return peer::decode_address(address)->reachable.at(0).port;
}

auto engineers = [](size_t count) {
  return [count](const json::Value& status) {
    return status["engineers"].as_array() && status["engineers"].as_array()->size() == count;
  };
};

struct OverQuic : ::testing::Test {
  LinkApp driver{EndpointFactory(open_real)};
  LinkApp engineer{EndpointFactory(open_real)};
  const std::string code = on_loopback(must(driver.service.start_sharing("Ayrton")));
};

TEST_F(OverQuic, AnEngineerFollowsTheDriverUntilTheShareStops) {
  must(driver.service.handle_request("remote_driver_state", params(R"({"game":"gt7","screen":2})"))
           .value());
  EXPECT_EQ(must(engineer.service.connect(code, "Pit wall")), "Ayrton");
  EXPECT_TRUE(std::holds_alternative<engine::RequestSnapshot>(driver.next_command()));
  driver.service.broadcast_event(R"({"d":{"laps":3},"t":"session"})");
  EXPECT_EQ(engineer.events.next("session"), params(R"({"laps":3})"));
  EXPECT_EQ(engineer.events.all_but_status(),
            (std::vector<std::string>{R"({"d":{"game":"gt7","screen":2},"t":"driverState"})",
                                      R"({"d":{"laps":3},"t":"session"})"}));
  RawEngineer raw(engineer_endpoint(), code);
  raw.join();

  auto ask = [&](std::string_view method, std::string_view text) {
    return text_of(engineer.service.handle_request(method, params(text)));
  };
  EXPECT_EQ(ask("list_sessions", "{}"),
            text_of(bridge::dispatch("list_sessions", params("{}"), driver.folder.path(), {})));
  EXPECT_EQ(ask("delete_session", R"({"sessionId":"x"})"), "error: notWhileFollowing");
  EXPECT_EQ(ask("engine_command", R"({"cmd":{"type":"startDemo"}})"),
            "error: the driver's app does not accept startDemo from the engineer");

  driver.service.stop_sharing();
  const json::Value ended = engineer.events.next(
      "remote", [](const json::Value& status) { return !status["error"].is_null(); });
  EXPECT_EQ(ended["error"], "sharingStopped");
  const auto closed = raw.connection->wait_closed(testing::soon());
  ASSERT_TRUE(closed);
  EXPECT_TRUE(closed->by_application);
  EXPECT_TRUE(engineer.pauses().empty());
}

// However fast the engine publishes, a frame leaves on each tick of the driver's clock, which
// stands still here until the test moves it.
TEST(OverQuicFrames, TheNewestFrameLeavesOnEachTickAndNoneBetween) {
  const auto clock = std::make_shared<corvane::testing::SteppedClock>(
      corvane::testing::SteppedClock::Runs::only_when_moved);
  LinkApp driver{EndpointFactory(open_real), [&](Timing& timing) { timing.clock = clock; }};
  LinkApp engineer{EndpointFactory(open_real)};
  const std::string code = on_loopback(must(driver.service.start_sharing("Ayrton")));
  must(engineer.service.connect(code, "Pit wall"));
  RawEngineer raw(engineer_endpoint(), code);
  raw.join();
  testing::wait_for_registrations(driver, 2);

  const auto messages = testing::frames_on_ticks(driver, *clock, raw, 5, 40);
  EXPECT_EQ(testing::frames_and_events(messages),
            (std::vector<std::string>{"frame 40", "frame 80", "frame 120", "frame 160", "frame 200",
                                      R"({"d":null,"t":"mark"})"}));
  EXPECT_TRUE(engineer.frames.take(10s));
}

TEST_F(OverQuic, RefusesAWrongSecretAnotherKeyAndAFifthEngineer) {
  const wire::EngineerCode parsed = must(wire::parse_engineer_code(code));
  wire::Secret wrong = parsed.secret;
  wrong[0] ^= 1;
  EXPECT_EQ(error_of(engineer.service.connect(wire::format_engineer_code(wrong, parsed.address),
                                              "Pit wall")),
            "badCode");
  // The key follows the address's version byte. The driver cannot prove a key that is not its
  // own, so the hello with the secret is never sent.
  std::string other_key = parsed.address;
  other_key[1] = static_cast<char>(other_key[1] ^ 1);
  EXPECT_EQ(error_of(engineer.service.connect(wire::format_engineer_code(parsed.secret, other_key),
                                              "Pit wall")),
            "unreachable: unreachable");
  EXPECT_EQ(engineer.service.status(), RemoteStatus{});

  std::vector<std::unique_ptr<RawEngineer>> four;
  for (int i = 0; i < 4; ++i) {
    four.push_back(std::make_unique<RawEngineer>(engineer_endpoint(), code));
    four.back()->join();
  }
  driver.events.next("remote", engineers(4));
  EXPECT_EQ(error_of(engineer.service.connect(code, "Fifth")), "full");
}

TEST(OverQuicCut, PendingRequestsEndAndTheFollowDialsAgainOnItsSchedule) {
  LinkApp driver{EndpointFactory(open_real)};
  LinkApp engineer{EndpointFactory(open_real), [](Timing& timing) { timing.dial = 300ms; }};
  const std::string code = must(driver.service.start_sharing("Ayrton"));
  Cable cable(port_of(on_loopback(code)));
  must(engineer.service.connect(on_loopback(code, cable.port()), "Pit wall"));
  EXPECT_EQ(text_of(engineer.service.handle_request("list_sessions", params("{}"))), "[]");

  cable.cut();
  EXPECT_EQ(text_of(engineer.service.handle_request("list_laps", params("{}"))),
            "error: connection lost");
  engineer.events.next("remote",
                       [](const json::Value& status) { return status["state"] == "reconnecting"; });
  EXPECT_EQ(engineer.first_pauses(3), (std::vector<Milliseconds>{1s, 2s, 4s}));
  engineer.service.disconnect();
}

TEST(OverQuicStall, ClosesAStalledEngineerWhileAnotherGoesOn) {
  LinkApp driver{EndpointFactory(open_real)};
  const std::string code = on_loopback(must(driver.service.start_sharing("Ayrton")));
  RawEngineer stalled(engineer_endpoint(), code);
  stalled.join();
  RawEngineer reading(engineer_endpoint(), code);
  reading.join();
  driver.events.next("remote", engineers(2));

  // More than the link's flow control lets through to an engineer that reads nothing, and then
  // more than its queue holds.
  const std::string event = R"({"d":")" + std::string(10'000, 'x') + R"(","t":"meta"})";
  EXPECT_EQ(testing::send_in_rounds(driver.service, reading, event, 30, 100), 30 * 100);
  const auto closed = stalled.connection->wait_closed(testing::soon());
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->code, wire::close_too_far_behind);
  EXPECT_EQ(closed->reason, "too far behind");
  driver.events.next("remote", engineers(1));
}

// A relay that never answers: sharing waits up to 6 s for it, so that the code normally carries the
// relay's view of the driver, and then answers a code all the same; following waits less.
TEST(OverQuicWithASilentRelay, SharingWaitsSixSecondsForTheRelayAndThenGivesTheCode) {
  const std::string silent = must(peer::RelayServer::open("127.0.0.1", 0))->address();
  const auto through_silent_relay = [&](peer::EndpointOptions options) {
    options.relay = silent;
    return peer::Endpoint::open(std::move(options));
  };
  const auto clock = std::make_shared<corvane::testing::SteppedClock>(
      corvane::testing::SteppedClock::Runs::only_when_moved);
  LinkApp driver{EndpointFactory(through_silent_relay),
                 [&](Timing& timing) { timing.clock = clock; }};
  auto sharing =
      std::async(std::launch::async, [&] { return driver.service.start_sharing("Ayrton"); });
  ASSERT_TRUE(clock->wait_for_waits(1));
  clock->move_on(5999ms);
  EXPECT_EQ(sharing.wait_for(100ms), std::future_status::timeout);
  clock->move_on(1ms);
  const std::string code = must(sharing.get());
  EXPECT_EQ(peer::decode_address(must(wire::parse_engineer_code(code)).address)->relay, silent);
}

}  // namespace
}  // namespace corvane::remote
