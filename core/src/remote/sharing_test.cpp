// A driver's app and an engineer's app over the link in memory.

#include <future>

#include <gtest/gtest.h>

#include "base/scope_exit.h"
#include "base/testing/eventually.h"
#include "base/testing/results.h"
#include "base/testing/stepped_clock.h"
#include "base/text.h"
#include "base/thread.h"
#include "bridge/dispatch.h"
#include "remote/admission.h"
#include "remote/testing/link_rig.h"
#include "storage/live_session.h"
#include "storage/store.h"

namespace corvane::remote {
namespace {

using namespace std::chrono_literals;
using corvane::testing::error_of;
using corvane::testing::must;
using peer::testing::MemoryNetwork;
using testing::LinkApp;
using testing::params;
using testing::RawEngineer;
using testing::text_of;

bool is_snapshot_request(const engine::Command& command) {
  return std::holds_alternative<engine::RequestSnapshot>(command);
}

struct Linked : ::testing::Test {
  // Declared first because both apps are built on it, and members are built in the order of their
  // declaration.
  std::shared_ptr<MemoryNetwork> network = MemoryNetwork::create();
  LinkApp driver{network};
  LinkApp engineer{network};

  std::string share() { return must(driver.service.start_sharing("Ayrton")); }
};

TEST_F(Linked, EngineerGetsTheCachedDriverStateBeforeEverythingElse) {
  const std::string code = share();
  // Nobody is following yet, so the state is only kept by the share; registration queues it for
  // the engineer ahead of anything broadcast later.
  EXPECT_EQ(text_of(driver.service.handle_request("remote_driver_state",
                                                  params(R"({"game":"gt7","screen":2})"))),
            "null");
  EXPECT_EQ(must(engineer.service.connect(code, "Pit wall")), "Ayrton");
  // The engine is asked for its whole state once the engineer is in; what it sends follows.
  EXPECT_TRUE(is_snapshot_request(driver.next_command()));
  driver.service.broadcast_event(R"({"d":{"laps":3},"t":"session"})");

  EXPECT_EQ(engineer.events.next("driverState"), params(R"({"game":"gt7","screen":2})"));
  EXPECT_EQ(engineer.events.next("session"), params(R"({"laps":3})"));
  // Comparing the whole list also shows that neither event came twice and that no other event
  // slipped in between.
  EXPECT_EQ(engineer.events.all_but_status(),
            (std::vector<std::string>{R"({"d":{"game":"gt7","screen":2},"t":"driverState"})",
                                      R"({"d":{"laps":3},"t":"session"})"}));

  // The first sharing status lists nobody, so the predicate passes it over and waits for one with
  // an engineer.
  const json::Value listed = driver.events.next(
      "remote", [](const json::Value& status) { return status["engineers"][0].as_object(); });
  EXPECT_EQ(listed["engineers"][0]["name"], "Pit wall");
  EXPECT_EQ(listed["engineers"][0]["path"], "direct");
  EXPECT_EQ(listed["code"], code);
  EXPECT_EQ(engineer.service.status(),
            RemoteStatus::engineer("connected", "Ayrton", std::string("direct")));
}

TEST_F(Linked, FollowingSendsDataRequestsToTheDriverAndRefusesLocalChanges) {
  must(engineer.service.connect(share(), "Pit wall"));
  auto ask = [&](std::string_view method, std::string_view text) {
    return text_of(engineer.service.handle_request(method, params(text)));
  };

  // The document is saved on the driver's side, whose windows hear of it, while the reply to the
  // engineer is a plain null.
  EXPECT_EQ(ask("save_document", R"({"game":"gt7","json":"{\"screens\":[]}"})"), "null");
  EXPECT_EQ(driver.events.next("remoteDocument"), params(R"({"game":"gt7"})"));
  const auto on_driver =
      bridge::dispatch("load_document", params(R"({"game":"gt7"})"), driver.folder.path(), {});
  EXPECT_EQ(ask("load_document", R"({"game":"gt7"})"), on_driver->value().text);
  // The engineer's own folder must give something else, or the match above would not tell whose
  // document was read.
  EXPECT_NE(text_of(bridge::dispatch("load_document", params(R"({"game":"gt7"})"),
                                     engineer.folder.path(), {})),
            on_driver->value().text);
  {
    // This session exists only in the driver's store; the block lets go of the store before the
    // request reads it.
    storage::Store store = must(storage::open_in_data_dir(driver.folder.path()));
    must(storage::upsert_session(store, "drivers-own", {.car_name = "Ferrari 296"}));
  }
  const std::string sessions = ask("list_sessions", "{}");
  EXPECT_NE(sessions.find("drivers-own"), std::string::npos);
  EXPECT_EQ(sessions,
            text_of(bridge::dispatch("list_sessions", params("{}"), driver.folder.path(), {})));

  // Four ways a method can go: refused by this app without asking the driver, forwarded and turned
  // down by the driver's app, passed on to the shell, and forwarded and carried out.
  EXPECT_EQ(ask("delete_session", R"({"sessionId":"x"})"), "error: notWhileFollowing");
  EXPECT_EQ(ask("engine_command", R"({"cmd":{"type":"startDemo"}})"),
            "error: the driver's app does not accept startDemo from the engineer");
  EXPECT_EQ(ask("list_windows", "{}"), "(pass)");
  EXPECT_EQ(ask("remote_screen", R"({"screen":7})"), "null");
  // The 7 asked for arrives as 3, and the engineer gets no error for it.
  EXPECT_EQ(driver.events.next("engineerScreen"), params(R"({"screen":3})"));

  const json::Value source = params(ask("remote_sync_source", "{}"));
  EXPECT_EQ(source["id"].as_string()->size(), 64);
  EXPECT_EQ(source["generation"].as_string()->size(), 36);
  // The ids match no current source, so copy_synced() answers before it dispatches a copy.
  EXPECT_EQ(ask("copy_synced_session", R"({"sourceId":"other","generation":"x"})"),
            "error: cancelled");
}

TEST_F(Linked, LeavingTheDriverBringsTheLocalStateBack) {
  must(engineer.service.connect(share(), "Pit wall"));
  driver.next_command();
  driver.service.broadcast_event(R"({"d":{"game":"gt7","screen":0},"t":"driverState"})");
  engineer.events.next("driverState");
  // Asking for the status sends the driver's state to the window a second time, which the next
  // line waits for.
  must(engineer.service.handle_request("remote_status", params("{}")).value());
  engineer.events.next("driverState");

  engineer.service.handle_request("remote_disconnect", params("{}"));
  // The flag is cleared before disconnect() returns, so no waiting is needed here.
  EXPECT_FALSE(engineer.service.following());
  EXPECT_EQ(engineer.events.next("remote"), params(R"({"relay":false,"role":"off"})"));
  // This is the engineer's own engine: its output was held back while following, so it is asked
  // for its whole state.
  EXPECT_TRUE(is_snapshot_request(engineer.next_command()));
  // The two methods differ in tier: remote_message belongs to the link and has nobody to go to,
  // while engine_command falls back to the local app.
  EXPECT_EQ(text_of(engineer.service.handle_request("remote_message", params("{}"))),
            "error: not connected to a driver");
  EXPECT_EQ(text_of(engineer.service.handle_request("engine_command", params("{}"))), "(pass)");
  // The driver's list loses the engineer.
  driver.events.next("remote",
                     [](const json::Value& status) { return status["engineers"][0].is_null(); });
}

TEST_F(Linked, RolesExcludeEachOther) {
  const std::string code = share();
  // The new name is ignored; the answer is the code already given out.
  EXPECT_EQ(must(driver.service.start_sharing("Someone else")), code);
  // The code is a valid one, and connect() still fails because the role is a share, which it
  // leaves running.
  EXPECT_EQ(error_of(driver.service.connect(code, "me")), "stop sharing your own session first");
  must(engineer.service.connect(code, "Pit wall"));
  EXPECT_EQ(error_of(engineer.service.start_sharing("me")), "busy");
  // The code is parsed before the old follow is ended, so the follow set up above is still there
  // on the next line.
  EXPECT_EQ(error_of(engineer.service.connect("gt7engabc", "me")), "invalid code");
  EXPECT_TRUE(engineer.service.following());
}

TEST_F(Linked, ACodeNamingAnotherKeyReachesNobody) {
  const wire::EngineerCode code = must(wire::parse_engineer_code(share()));
  // The key follows the address's version byte.
  std::string other_key = code.address;
  // One flipped bit keeps the code well formed but names a key that no endpoint on this network
  // has.
  other_key[1] = static_cast<char>(other_key[1] ^ 1);
  EXPECT_EQ(error_of(engineer.service.connect(wire::format_engineer_code(code.secret, other_key),
                                              "Pit wall")),
            "unreachable: unreachable");
  EXPECT_EQ(engineer.service.status(), RemoteStatus{});
  // share() answers the code of the running share, so this compares with a status that lists no
  // engineers.
  EXPECT_EQ(driver.service.status(), RemoteStatus::sharing(share()));
}

TEST_F(Linked, RefusesWrongSecretsOtherCataloguesAndAFifthEngineer) {
  const std::string code = share();
  wire::EngineerCode parsed = must(wire::parse_engineer_code(code));
  // Again one bit, this time in the secret: the driver is reached and does the refusing.
  parsed.secret[0] ^= 1;
  const std::string wrong_code = wire::format_engineer_code(parsed.secret, parsed.address);
  EXPECT_EQ(error_of(engineer.service.connect(wrong_code, "Pit wall")), "badCode");
  EXPECT_EQ(engineer.service.status(), RemoteStatus{});

  const std::string right_secret =
      wire::encode_base32(must(wire::parse_engineer_code(code)).secret);
  // In turn: a wrong secret, one that is a character shorter, the right one with two characters
  // too many, and another registry with no secret set by the case. Only the last answer names the
  // app version.
  const struct {
    std::optional<std::string> secret;
    std::optional<std::string> registry;
    std::string answer;
  } cases[] = {
      {"aaaaaaaaaaaaaaaaaaaaaaaaaa", {}, R"({"reason":"badCode"})"},
      {"aaaaaaaaaaaaaaaaaaaaaaaaa", {}, R"({"reason":"badCode"})"},
      {right_secret + "aa", {}, R"({"reason":"badCode"})"},
      {{}, "0000000000000000", R"({"appVersion":"0.7.0","reason":"version"})"},
  };
  for (const auto& [secret, registry, answer] : cases) {
    RawEngineer raw(*network, code);
    raw.hello(secret, registry);
    const wire::Message refusal = raw.read(wire::max_first_message);
    EXPECT_EQ(refusal.kind, 3);
    EXPECT_EQ(refusal.payload, answer);
    if (answer.find("badCode") != std::string::npos) {
      const auto closed = raw.connection->wait_closed(testing::soon());
      EXPECT_EQ(closed->code, wire::close_refused);
      EXPECT_EQ(closed->reason, wire::reason_bad_code);
    }
  }
  RawEngineer not_a_hello(*network, code);
  not_a_hello.send(wire::Kind::request, "{}");
  EXPECT_EQ(not_a_hello.read().payload, R"({"reason":"badCode"})");

  std::vector<std::unique_ptr<RawEngineer>> four;
  for (int i = 0; i < 4; ++i) {
    four.push_back(std::make_unique<RawEngineer>(*network, code));
    // Either case passes, and white space at its ends.
    four.back()->hello(" " + to_upper(right_secret) + "\n");
    EXPECT_EQ(four.back()->read().kind, 2);
  }
  // The secret is right here, so the answer is about room and not about the code.
  RawEngineer fifth(*network, code);
  fifth.hello();
  EXPECT_EQ(fifth.read().payload, R"({"reason":"full"})");

  const auto listed = [](size_t count) {
    return [count](const json::Value& status) {
      return status["engineers"].as_array() && status["engineers"].as_array()->size() == count;
    };
  };
  driver.events.next("remote", listed(4));
  // Closing one connection must free its place. The test waits until the driver lists three before
  // the next one joins, since the removal happens on the driver's threads.
  four.front()->connection->close(0, "");
  driver.events.next("remote", listed(3));
  RawEngineer next(*network, code);
  next.join();
}

TEST_F(Linked, StoppingTheShareEndsTheFollowWithoutDiallingAgain) {
  must(engineer.service.connect(share(), "Pit wall"));
  driver.service.stop_sharing();
  EXPECT_EQ(driver.service.status(), RemoteStatus{});
  const json::Value ended = engineer.events.next(
      "remote", [](const json::Value& status) { return !status["error"].is_null(); });
  // The state still reads reconnecting, with the error beside it; that no dial follows is shown by
  // the empty list of pauses.
  EXPECT_EQ(ended, params(R"({"driver":"Ayrton","error":"sharingStopped","path":null,)"
                          R"("relay":false,"role":"engineer","state":"reconnecting"})"));
  EXPECT_TRUE(engineer.pauses().empty());
  // The role is still a follow, so the request is forwarded and fails there with no connection up.
  EXPECT_EQ(text_of(engineer.service.handle_request("list_laps", params("{}"))),
            "error: the driver is not reachable right now");
}

TEST(Follow, LosesPendingRequestsAndGivesUpAfterThirtyDials) {
  const auto network = MemoryNetwork::create();
  LinkApp engineer(network);
  testing::RawDriver driver(*network);
  // connect() blocks until the driver has answered the hello, so the driver's part needs a thread
  // of its own.
  Thread admit("admit", [&] { driver.admit(); });
  EXPECT_EQ(must(engineer.service.connect(driver.code, "Pit wall")), "Raw driver");
  admit.join();

  bridge::MethodOutcome pending;
  Thread ask("ask", [&] { pending = engineer.service.handle_request("list_laps", params("{}")); });
  // Once the request has been read it is surely pending, so the cut below catches it in flight.
  const wire::Message request = driver.read();
  EXPECT_EQ(request.kind, 6);
  EXPECT_EQ(params(request.payload)["method"], "list_laps");
  // Set before the cut, because the first dial after it could otherwise get through.
  network->set_unreachable(true);
  network->cut_all();
  ask.join();
  EXPECT_EQ(text_of(pending), "error: connection lost");
  // No connection is up while it dials again.
  EXPECT_EQ(text_of(engineer.service.handle_request("remote_sync_source", params("{}"))), "null");

  const json::Value ended = engineer.events.next(
      "remote", [](const json::Value& status) { return !status["error"].is_null(); });
  EXPECT_EQ(ended["error"], "gaveUp");
  // Four growing waits, then 10 s up to a list of thirty: one wait before each dial that failed.
  std::vector<Milliseconds> schedule = {1s, 2s, 4s, 8s};
  schedule.resize(30, 10s);
  EXPECT_EQ(engineer.pauses(), schedule);
}

TEST(Follow, DialsAgainAfterALossAndCountsAfresh) {
  const auto network = MemoryNetwork::create();
  LinkApp driver(network);
  LinkApp engineer(network);
  const std::string code = must(driver.service.start_sharing("Ayrton"));
  must(engineer.service.connect(code, "Pit wall"));
  network->cut_all();
  engineer.events.next("remote",
                       [](const json::Value& status) { return status["state"] == "reconnecting"; });
  engineer.events.next("remote",
                       [](const json::Value& status) { return status["state"] == "connected"; });
  EXPECT_EQ(engineer.pauses(), (std::vector<Milliseconds>{1s}));
  EXPECT_EQ(text_of(engineer.service.handle_request("list_sessions", params("{}"))), "[]");
}

// Two engineers over small stream buffers: one that reads nothing and one that keeps up.
struct StalledAndReading : ::testing::Test {
  StalledAndReading() {
    // Both engineers must be registered before a test sends anything, as an event goes only to
    // those listed at that moment.
    stalled.join();
    reading.join();
    driver.events.next("remote", [](const json::Value& status) {
      return status["engineers"].as_array() && status["engineers"].as_array()->size() == 2;
    });
  }

  // With the small buffer, writes to the engineer that does not read soon back up, so its queue
  // fills within the 1500 events that a test sends.
  std::shared_ptr<MemoryNetwork> network = MemoryNetwork::create(4096);
  LinkApp driver{network};
  // Needs the driver above and is needed by the two engineers below, so the order of these members
  // matters.
  std::string code = must(driver.service.start_sharing("Ayrton"));
  RawEngineer stalled{*network, code};
  RawEngineer reading{*network, code};
};

TEST_F(StalledAndReading, ClosesTheStalledEngineerWhileTheOtherGoesOn) {
  // Sent in rounds that the reading engineer keeps up with, while the other reads nothing.
  const std::string event = R"({"d":")" + std::string(100, 'x') + R"(","t":"meta"})";
  // All 15 * 100 = 1500 events must reach the engineer who reads, which shows that the other one's
  // full queue does not hold it up.
  EXPECT_EQ(testing::send_in_rounds(driver.service, reading, event, 15, 100), 15 * 100);
  const auto closed = stalled.connection->wait_closed(testing::soon());
  EXPECT_EQ(closed->code, wire::close_too_far_behind);
  EXPECT_EQ(closed->reason, "too far behind");
  driver.events.next("remote", [](const json::Value& status) {
    return status["engineers"].as_array() && status["engineers"].as_array()->size() == 1;
  });
}

// The engine's thread publishes while the link is busy: the status that lists a third engineer
// waits inside the link, as behind its network thread, and the stalled engineer's queue fills.
TEST_F(StalledAndReading, TheEngineNeverWaitsForTheLink) {
  RawEngineer third{*network, code};
  // While this lock is held, anything that needs the link's lock stops there, as the listing of
  // the third engineer soon does.
  std::unique_lock held = network->hold_links();
  third.join();
  ASSERT_TRUE(network->wait_for_link_waiters(1));
  // On its own thread, so that an engine call that did block would show as a timeout and not hang
  // the test.
  auto engine = std::async(std::launch::async, [&] {
    const std::string event = R"({"d":")" + std::string(100, 'x') + R"(","t":"meta"})";
    const int received = testing::send_in_rounds(driver.service, reading, event, 15, 100);
    driver.service.publish_frame(engine::TelemetryFrame{.seq = 7});
    return received;
  });
  const bool returned = engine.wait_for(10s) == std::future_status::ready;
  // Released before the checks: get() waits for the task, and a task stuck on the link could not
  // end while the lock was held.
  held.unlock();
  EXPECT_TRUE(returned);
  EXPECT_EQ(engine.get(), 15 * 100);

  const auto closed = stalled.connection->wait_closed(testing::soon());
  EXPECT_EQ(closed->code, wire::close_too_far_behind);
  // Skips whatever else is queued and ends at the first frame, so the frame published while the
  // link was held did arrive.
  while (reading.read().kind != static_cast<uint8_t>(wire::Kind::frame)) {
  }
}

TEST(Sharing, SendsTheNewestFrameAtMostEveryFiftyMilliseconds) {
  const auto network = MemoryNetwork::create();
  // The clock stands still unless the test moves it, so how many frames fall into one tick does
  // not depend on the machine's speed.
  const auto clock = std::make_shared<corvane::testing::SteppedClock>(
      corvane::testing::SteppedClock::Runs::only_when_moved);
  LinkApp driver(network, [&](Timing& timing) { timing.clock = clock; });
  LinkApp engineer(network);
  const std::string code = must(driver.service.start_sharing("Ayrton"));
  RawEngineer raw(*network, code);
  raw.join();
  must(engineer.service.connect(code, "Pit wall"));
  // Without this wait the first frames could be published while an engineer is not registered yet,
  // and would not be sent to it.
  testing::wait_for_registrations(driver, 2);

  // Thirty frames on each of ten ticks make 300, and each tick sends only the newest: 30, 60 and
  // so on up to 300.
  const std::vector<wire::Message> messages = testing::frames_on_ticks(driver, *clock, raw, 10, 30);
  EXPECT_EQ(testing::frames_and_events(messages),
            (std::vector<std::string>{"frame 30", "frame 60", "frame 90", "frame 120", "frame 150",
                                      "frame 180", "frame 210", "frame 240", "frame 270",
                                      "frame 300", R"({"d":null,"t":"mark"})"}));
  EXPECT_EQ(messages.at(0).payload.size(), 1053);
  // The first frame is the large one: the second has 21 + 33 + 4 = 58 bytes where the first has
  // 1053.
  EXPECT_EQ(messages.at(1).payload.size(), 21 + 33 + 4);
  const auto shown = engineer.frames.take(10s);
  ASSERT_TRUE(shown);
  // The value comes back as the sequence number rounded to a float, which is why the expectation
  // makes the same conversion; 1.25 is exact in a float.
  EXPECT_EQ(shown->values[0], static_cast<double>(static_cast<float>(shown->seq)));
  EXPECT_EQ(shown->values[1], 1.25);
}

TEST(EngineerReply, ReplacesAReplyTooLargeForTheEngineer) {
  // With its quotes the result alone is two bytes over max_message, so no envelope could make it
  // fit.
  const std::string result = '"' + std::string(wire::max_message, 'x') + '"';
  const std::string replaced = engineer_reply(json::Value("seven"), json::Raw{result});
  EXPECT_EQ(replaced.substr(5),
            R"({"error":"the answer is too large to send","id":"seven","ok":false})");
  // The largest reply that the engineer's reader takes goes out as it is.
  const size_t around_result = std::string_view(R"({"id":5,"ok":true,"result":""})").size();
  // The payload is the fixed text around the result plus the x's, so it comes out at exactly the
  // given size. At max_message - 1 the kind byte still fits and the reply goes out whole; at
  // max_message the length would be one too many and the reply is replaced.
  for (const size_t payload : {wire::max_message - 1, wire::max_message}) {
    const std::string text = '"' + std::string(payload - around_result, 'x') + '"';
    const std::string reply = engineer_reply(json::Value(5), json::Raw{text});
    // The length field counts the kind byte too.
    EXPECT_EQ(reply.size() == wire::header_size + payload, payload + 1 <= wire::max_message)
        << payload;
  }
  EXPECT_EQ(engineer_reply(json::Value(5), json::Raw{"[1]"}).substr(5),
            R"({"id":5,"ok":true,"result":[1]})");
  EXPECT_EQ(engineer_reply(json::Value(), fail("no")).substr(5),
            R"({"error":"no","id":null,"ok":false})");
}

}  // namespace
}  // namespace corvane::remote

namespace corvane::remote {
namespace {

TEST(Sharing, SimultaneousHellosNeverPassTheLimitOfFourEngineers) {
  const auto network = MemoryNetwork::create();
  LinkApp driver(network);
  const std::string code = must(driver.service.start_sharing("Ayrton"));
  std::vector<std::unique_ptr<RawEngineer>> engineers;
  for (size_t i = 0; i < admission_places; ++i) {
    engineers.push_back(std::make_unique<RawEngineer>(*network, code));
  }
  // All the hellos are out before the first answer is read, so the admissions can run side by side
  // and compete for the places.
  for (const auto& engineer : engineers) {
    engineer->hello();
  }
  size_t accepted = 0;
  for (const auto& engineer : engineers) {
    accepted += engineer->read().kind == 2 ? 1 : 0;
  }
  // Exactly the limit, not just at most: a refusal must not cost a place that is still free.
  EXPECT_EQ(accepted, max_engineers);
}

// Streams that hold 16 bytes, so that the driver's accept to an engineer that does not read waits
// half-written: the engineer has passed the capacity check and is not registered yet.
TEST(Sharing, AnEngineerBeingAcceptedHoldsItsPlace) {
  const auto network = MemoryNetwork::create(16);
  LinkApp driver(network);
  const std::string code = must(driver.service.start_sharing("Ayrton"));
  std::vector<std::unique_ptr<RawEngineer>> admitted;
  // Starts at 1, so one place is left for the fourth engineer.
  for (size_t i = 1; i < max_engineers; ++i) {
    admitted.push_back(std::make_unique<RawEngineer>(*network, code));
    admitted.back()->join();
  }
  RawEngineer fourth(*network, code);
  fourth.hello();
  std::array<std::byte, 1> first_byte{};
  // One byte of the accept proves that the driver has reserved the place and is in the middle of
  // writing; the rest stays unread.
  ASSERT_EQ(must(fourth.stream->read_some(first_byte, testing::soon())), 1u);

  // Three registered and one being admitted make four, so reserve_place() answers full.
  RawEngineer fifth(*network, code);
  fifth.hello();
  const wire::Message refused = fifth.read();
  EXPECT_EQ(refused.kind, 3);
  EXPECT_EQ(refused.payload, R"({"reason":"full"})");

  // Gone before its accept was written whole: its place is free again.
  fourth.connection->close(wire::close_ordinary, "");
  // The place is given up on a thread of the driver, some time after the close, so the try is
  // repeated with a new connection each time.
  EXPECT_TRUE(corvane::testing::eventually([&] {
    RawEngineer next(*network, code);
    next.hello();
    return next.read().kind == static_cast<uint8_t>(wire::Kind::accept);
  }));
}

// The driver's windows take no message for a while, so the engineer's messages wait in them; the
// request behind them is read only once one of them has been answered.
TEST(Sharing, RunsAtMostFourRequestsOfOneEngineerAtOnce) {
  const auto network = MemoryNetwork::create();
  LinkApp driver(network);
  RawEngineer engineer(*network, must(driver.service.start_sharing("Ayrton")));
  engineer.join();
  // Holds each engineerMessage event inside the driver's windows, so the requests that caused them
  // stay unanswered.
  driver.events.hold("engineerMessage");
  for (size_t id = 1; id <= max_engineer_requests; ++id) {
    engineer.send(wire::Kind::request, R"({"id":)" + std::to_string(id) +
                                           R"(,"method":"remote_message","params":{"text":"m"}})");
  }
  engineer.send(wire::Kind::request, R"({"id":9,"method":"remote_screen","params":{"screen":1}})");
  // All the allowed requests are now stuck; the fifth, for the screen, is still unread.
  ASSERT_TRUE(driver.events.wait_for_waiting(max_engineer_requests));
  driver.events.release();
  for (size_t reply = 0; reply <= max_engineer_requests; ++reply) {
    EXPECT_EQ(engineer.read().kind, static_cast<uint8_t>(wire::Kind::reply));
  }

  const std::vector<std::string> shown = driver.events.all_but_status();
  // Written with their keys in order, events end with their type.
  const auto of_type = [](std::string_view type) {
    return [suffix = R"("t":")" + std::string(type) + R"("})"](const std::string& event) {
      return event.ends_with(suffix);
    };
  };
  const auto screen = std::find_if(shown.begin(), shown.end(), of_type("engineerScreen"));
  ASSERT_NE(screen, shown.end());
  // The search stops at the screen event, and finding nothing gives back that end. So at least one
  // message must have been let through before the screen event.
  EXPECT_NE(std::find_if(shown.begin(), screen, of_type("engineerMessage")), screen);
}

// Leaving, or a new connect, ends a dial whose hello waits for an answer: the dial then fails
// with its own error, not "cancelled", and the status is the one of what took over.
TEST(Connect, AnAbandonedDialSaysWhyItFailedAndLeavesTheStatusOfWhatTookOver) {
  const auto network = MemoryNetwork::create();
  LinkApp driver(network);
  const std::string code = must(driver.service.start_sharing("Ayrton"));
  const struct {
    const char* name;
    std::function<RemoteStatus(LinkApp&)> take_over;
  } cases[] = {
      {"disconnect",
       [](LinkApp& engineer) {
         engineer.service.disconnect();
         // Off at once, before the dial has ended.
         EXPECT_EQ(engineer.service.status(), RemoteStatus{});
         return RemoteStatus{};
       }},
      {"connect",
       [&code](LinkApp& engineer) {
         EXPECT_EQ(must(engineer.service.connect(code, "Pit wall")), "Ayrton");
         return RemoteStatus::engineer("connected", "Ayrton", std::string("direct"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Long enough that the dial does not end by running out of time; what ends it must be the
    // take-over.
    LinkApp engineer(network, [](Timing& timing) { timing.answer = std::chrono::minutes(10); });
    // A driver that takes the hello and never answers it.
    testing::RawDriver silent(*network);
    Result<std::string> first = fail("not yet");
    Thread dial("dial", [&] { first = engineer.service.connect(silent.code, "Pit wall"); });
    silent.connection = must(silent.endpoint->accept(testing::soon()));
    silent.stream = must(silent.connection->accept_stream(testing::soon()));
    // The hello has been read, so the dial is now waiting for an answer that does not come.
    EXPECT_EQ(silent.read().kind, 1);

    const RemoteStatus owner = c.take_over(engineer);
    // Joined first, as the dialling thread may write `first` until it ends.
    dial.join();
    // The endpoint closed under the dial.
    EXPECT_EQ(error_of(first), "closed");
    EXPECT_EQ(engineer.service.status(), owner);
    EXPECT_EQ(engineer.service.following(), owner.role == RemoteRole::engineer);
  }
}

// The status of a connect goes out under the role lock: a disconnect that comes right after the
// connect has taken the role waits for it, and "connecting" never comes after "off".
TEST(Connect, LeavingAtOnceNeverLeavesTheStatusAtConnecting) {
  const auto network = MemoryNetwork::create();
  LinkApp engineer(network, [](Timing& timing) { timing.answer = std::chrono::minutes(10); });
  testing::RawDriver silent(*network);
  // Keeps the connect inside its first publication while another thread leaves.
  engineer.events.hold("remote");
  Thread dial("dial", [&] { std::ignore = engineer.service.connect(silent.code, "Pit wall"); });
  ASSERT_TRUE(engineer.events.wait_for_waiting(1));
  Thread leave("leave", [&] { engineer.service.disconnect(); });
  // Leaving does not get as far as its own status while that of the connect is held.
  EXPECT_FALSE(engineer.events.wait_for_waiting(2, Milliseconds(300)));
  engineer.events.release();
  leave.join();
  dial.join();
  EXPECT_EQ(engineer.service.status(), RemoteStatus{});
  std::vector<std::string> states;
  for (const std::string& event : engineer.events.all()) {
    const json::Value status = params(event)["d"];
    // The status of role off has no state text, so it is entered as off.
    states.push_back(status["state"].as_string() ? *status["state"].as_string() : "off");
  }
  EXPECT_EQ(states, (std::vector<std::string>{"connecting", "off"}));
}

// The driver may take long to read the hello, as over a slow link: its time to answer counts from
// the moment the hello is out.
TEST(Connect, TheTimeToAnswerStartsOnceTheHelloIsOut) {
  const auto clock = std::make_shared<corvane::testing::SteppedClock>();
  // A buffer smaller than the hello, so that writing it waits for the driver to read.
  const auto network = MemoryNetwork::create(16, clock);
  // The two minutes that pass below are more than timing.answer and less than timing.dial, so the
  // connect fails only if the time to answer started before the hello was out.
  LinkApp engineer(network, [&](Timing& timing) {
    timing.clock = clock;
    timing.answer = 1min;
    timing.dial = 10min;
  });
  testing::RawDriver driver(*network);
  Thread admit("admit", [&] {
    driver.connection = must(driver.endpoint->accept(driver.soon()));
    driver.stream = must(driver.connection->accept_stream(driver.soon()));
    // The hello waits half-written, longer than the time to answer.
    ASSERT_TRUE(clock->wait_for_waits(1));
    clock->move_on(2min);
    // Reading frees the 16-byte buffer, so only now can the rest of the hello go out and the time
    // to answer begin.
    EXPECT_EQ(driver.read().kind, 1);
    must(wire::write_message(*driver.stream,
                             wire::frame_message(wire::Kind::accept, R"({"driver":"Slow"})"),
                             driver.soon()));
  });
  EXPECT_EQ(must(engineer.service.connect(driver.code, "Pit wall")), "Slow");
}

// A connect that is given up while it opens its endpoint, and finds afterwards that a share or
// another connect owns the role, leaves the status to that one.
TEST(Connect, AGivenUpConnectLeavesTheStatusOfWhatTookOver) {
  const auto network = MemoryNetwork::create();
  LinkApp driver(network);
  const std::string code = must(driver.service.start_sharing("Ayrton"));
  const struct {
    const char* name;
    std::function<RemoteStatus(LinkApp&)> take_over;
  } cases[] = {
      {"share",
       [](LinkApp& engineer) {
         // Needed first, because start_sharing() answers busy while the pending connect owns the
         // role.
         engineer.service.disconnect();
         return RemoteStatus::sharing(must(engineer.service.start_sharing("Ana")));
       }},
      {"connect",
       [&code](LinkApp& engineer) {
         must(engineer.service.connect(code, "Pit wall"));
         return RemoteStatus::engineer("connected", "Ayrton", std::string("direct"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WatchedEndpoints endpoints(network);
    LinkApp engineer(endpoints.factory());
    // Stops the first connect while it is opening its endpoint, which is before any connection
    // exists; it goes on only after the other has taken the role.
    endpoints.hold_next_open();
    Result<std::string> given_up = fail("not yet");
    Thread dial("dial", [&] { given_up = engineer.service.connect(code, "Pit wall"); });
    ASSERT_TRUE(endpoints.wait_for_held_open());
    const RemoteStatus owner = c.take_over(engineer);
    endpoints.release_open();
    dial.join();
    EXPECT_EQ(error_of(given_up), "cancelled");
    EXPECT_EQ(engineer.service.status(), owner);
  }
}

// The follow's last dial is under way when the user leaves; whatever becomes of the dial, nothing
// is published after the status of role off.
TEST(Follow, PublishesNothingOnceLeft) {
  const auto network = MemoryNetwork::create();
  testing::WatchedEndpoints endpoints(network);
  testing::RawDriver driver(*network);
  int pauses = 0;
  LinkApp engineer(endpoints.factory(), [&](Timing& timing) {
    timing.answer = std::chrono::minutes(10);
    timing.pause = [&](Milliseconds, const StopFlag&) {
      // The network comes back during the last pause, so 29 dials fail and the thirtieth gets
      // through.
      if (++pauses == static_cast<int>(max_failed_dials)) {
        network->set_unreachable(false);
      }
    };
  });
  {
    Thread admit("admit", [&] { driver.admit(); });
    must(engineer.service.connect(driver.code, "Pit wall"));
  }
  network->set_unreachable(true);
  network->cut_all();
  // The thirtieth dial gets through to a driver that never answers it.
  const auto last = must(driver.endpoint->accept(testing::soon()));
  const auto stream = must(last->accept_stream(testing::soon()));
  EXPECT_EQ(must(wire::read_message(*stream, wire::max_message, testing::soon())).kind, 1);

  engineer.service.disconnect();
  // Waits until the endpoints have been let go, so that a late status from the dial would already
  // be in the events read below.
  ASSERT_TRUE(endpoints.wait_until_all_let_go());
  EXPECT_EQ(engineer.service.status(), RemoteStatus{});
  const std::vector<std::string> events = engineer.events.all();
  EXPECT_TRUE(events.back().find(R"("role":"off")") != std::string::npos) << events.back();
  for (const std::string& event : events) {
    EXPECT_EQ(event.find("gaveUp"), std::string::npos) << event;
  }
}

TEST(Follow, ShowsOnlyWhatADriversAppSends) {
  const auto network = MemoryNetwork::create();
  LinkApp engineer(network);
  testing::RawDriver driver(*network);
  {
    Thread admit("admit", [&] { driver.admit(); });
    must(engineer.service.connect(driver.code, "Pit wall"));
  }
  // Well-formed events whose types the engineer's app must not show when they come from a driver.
  const std::vector<std::string> forged = {
      R"({"d":{"role":"off"},"t":"remote"})",
      R"({"d":{"active":true,"kind":"maintenance"},"t":"notice"})",
      R"({"d":{},"t":"flush"})",
  };
  for (const std::string& event : forged) {
    must(wire::write_message(*driver.stream, wire::frame_message(wire::Kind::event, event),
                             testing::soon()));
  }
  // Sent last on the same stream, which keeps the order: when this event is shown, the forged ones
  // have been dealt with.
  must(wire::write_message(
      *driver.stream, wire::frame_message(wire::Kind::event, R"({"d":{"laps":3},"t":"session"})"),
      testing::soon()));
  engineer.events.next("session");
  for (const std::string& event : engineer.events.all()) {
    EXPECT_EQ(std::find(forged.begin(), forged.end(), event), forged.end()) << event;
  }
}

TEST(Follow, MatchesTheDriversRepliesByTheirIds) {
  const auto clock = std::make_shared<corvane::testing::SteppedClock>();
  const auto network = MemoryNetwork::create(64 * 1024, clock);
  LinkApp engineer(network, [&](Timing& timing) { timing.clock = clock; });
  testing::RawDriver driver(*network);
  Thread admit("admit", [&] { driver.admit(); });
  must(engineer.service.connect(driver.code, "Pit wall"));
  admit.join();

  // ID stands for the number that the request carried. A reply counts when its id is that number
  // as a plain integer; for a request 5, the ids 5.0, "5" and -5 are passed over and the request
  // runs out of time. A matching reply succeeds only if ok is true: the 1 makes it an error, with
  // the text error since it gives none.
  const struct {
    std::string_view reply;
    std::string_view outcome;
  } cases[] = {
      {R"({"id":ID,"ok":true})", "null"},
      {R"({"id":ID,"ok":true,"result":{"laps":[1]}})", R"({"laps":[1]})"},
      {R"({"error":"","id":ID,"ok":false})", "error: "},
      {R"({"error":"no such lap","id":ID,"ok":false})", "error: no such lap"},
      {R"({"id":ID,"ok":1,"result":2})", "error: error"},
      {R"({"id":ID.0,"ok":true})", "error: the driver's app did not answer"},
      {R"({"id":"ID","ok":true})", "error: the driver's app did not answer"},
      {R"({"id":-ID,"ok":true})", "error: the driver's app did not answer"},
      {"not json", "error: the driver's app did not answer"},
  };
  int round = 0;
  for (const auto& [reply, outcome] : cases) {
    bridge::MethodOutcome answer;
    Thread ask("ask", [&] { answer = engineer.service.handle_request("list_laps", params("{}")); });
    const wire::Message request = driver.read();
    const std::string id = std::to_string(*params(request.payload)["id"].as_uint64());
    must(wire::write_message(*driver.stream,
                             wire::frame_message(wire::Kind::reply, replace_all(reply, "ID", id)),
                             driver.soon()));
    // Once an event sent after the reply is shown, the reply has been taken or passed over; then
    // the time to reply runs out.
    const std::string marker = R"({"d":{"round":)" + std::to_string(++round) + R"(},"t":"meta"})";
    must(wire::write_message(*driver.stream, wire::frame_message(wire::Kind::event, marker),
                             driver.soon()));
    engineer.events.next("meta");
    // A reply that was taken has already settled its request, so this matters only for the ones
    // passed over.
    clock->move_on(Timing().reply);
    ask.join();
    EXPECT_EQ(text_of(answer), outcome) << reply;
  }
}

TEST(Follow, LeavingEndsPendingRequestsAndPublishesNothingAfterOff) {
  const auto network = MemoryNetwork::create();
  LinkApp engineer(network);
  testing::RawDriver driver(*network);
  Thread admit("admit", [&] { driver.admit(); });
  must(engineer.service.connect(driver.code, "Pit wall"));
  admit.join();

  bridge::MethodOutcome answer;
  Thread ask("ask", [&] { answer = engineer.service.handle_request("list_laps", params("{}")); });
  // Reading the request makes sure that it is pending when the engineer leaves.
  driver.read();
  engineer.service.disconnect();
  ask.join();
  EXPECT_EQ(text_of(answer), "error: connection lost");
  EXPECT_TRUE(driver.connection->wait_closed(testing::soon()));
  EXPECT_EQ(engineer.service.status(), RemoteStatus{});
  EXPECT_TRUE(engineer.pauses().empty());
  EXPECT_TRUE(engineer.events.all().back().find(R"("role":"off")") != std::string::npos);
}

TEST_F(Linked, ANewShareHasANewCodeAndTheOldOneReachesNobody) {
  const std::string first = share();
  driver.service.stop_sharing();
  driver.service.stop_sharing();
  const std::string second = share();
  EXPECT_NE(first, second);
  // The whole codes could differ by the address alone, so the secrets are compared by themselves.
  EXPECT_NE(must(wire::parse_engineer_code(first)).secret,
            must(wire::parse_engineer_code(second)).secret);
  EXPECT_FALSE(engineer.service.connect(first, "Pit wall"));
  EXPECT_EQ(engineer.service.status(), RemoteStatus{});
  EXPECT_EQ(must(engineer.service.connect(second, "Pit wall")), "Ayrton");
}

TEST_F(Linked, KeepsARequestTooLargeForTheDriverOffTheLink) {
  must(engineer.service.connect(share(), "Pit wall"));
  // The text alone is as long as the limit, so with the JSON around it the request is over it.
  const std::string document(wire::max_message, 'x');
  EXPECT_EQ(text_of(engineer.service.handle_request(
                "save_document", must(json::parse(json::object("json", document).text)))),
            "error: the request is too large to send");
  EXPECT_EQ(text_of(engineer.service.handle_request("list_sessions", params("{}"))), "[]");
}

TEST(Sharing, ClosesAConnectionWithoutAReadableHello) {
  const auto clock = std::make_shared<corvane::testing::SteppedClock>();
  const auto network = MemoryNetwork::create(64 * 1024, clock);
  LinkApp driver(network, [&](Timing& timing) {
    timing.clock = clock;
    timing.hello = 1min;
  });
  const std::string code = must(driver.service.start_sharing("Ayrton"));
  // The length is given because the bytes begin with a null, at which a plain C string would end.
  const std::string too_long = std::string("\0\0\x10\x01\x01", 5);
  // No hello is refused once the time for it has passed; one too long for a hello at once.
  for (const std::string& first : {std::string(), too_long}) {
    RawEngineer raw(*network, code);
    if (first.empty()) {
      // The clock may move only once the driver is waiting for the hello, or the wait would start
      // after the move and not run out.
      ASSERT_TRUE(clock->wait_for_waits(1));
      clock->move_on(1min);
    } else {
      must(raw.stream->write(first, raw.soon()));
    }
    const auto closed = raw.connection->wait_closed(raw.soon());
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->code, wire::close_refused);
    EXPECT_EQ(closed->reason, wire::reason_no_hello);
  }
  RawEngineer patient(*network, code);
  patient.join();
}

// Without a pause of its own, the waits before the re-dials run on the link's clock: moved on,
// the thirty failed dials come far sooner than their schedule of minutes would let them.
TEST(Follow, WaitsBeforeEachRedialOnTheLinksClock) {
  const auto network = MemoryNetwork::create();
  const auto clock = std::make_shared<corvane::testing::SteppedClock>(
      corvane::testing::SteppedClock::Runs::only_when_moved);
  LinkApp driver(network);
  LinkApp engineer(network, [&](Timing& timing) {
    timing.clock = clock;
    // An empty pause leaves the waiting to the follow itself, and so to the clock above.
    timing.pause = {};
  });
  must(engineer.service.connect(must(driver.service.start_sharing("Ayrton")), "Pit wall"));
  const Instant cut_at = clock->now();
  network->set_unreachable(true);
  network->cut_all();
  std::atomic<bool> given_up = false;
  Thread mover("mover", [&] {
    while (!given_up) {
      // Moves the clock only when something waits on it; the short limit lets the loop come back
      // to look at the flag.
      if (clock->wait_for_waits(1, 100ms)) {
        clock->move_on(longest_redial_wait);
      }
    }
  });
  // Declared after the thread, so it runs before the thread is destroyed and ends the loop even if
  // the test fails early.
  const ScopeExit stop_moving([&] { given_up = true; });
  const json::Value status = engineer.events.next(
      "remote", [](const json::Value& status) { return !status["error"].is_null(); });
  EXPECT_EQ(status["error"], "gaveUp");
  // 1, 2, 4 and 8 s, and then 10 s for each of the other 26.
  EXPECT_GE(clock->now() - cut_at, 275s);
}

TEST(Follow, ClosingTheAppEndsTheWaitBeforeTheNextDial) {
  const auto network = MemoryNetwork::create();
  LinkApp driver(network);
  // Declared before the app, whose pause keeps a reference to it.
  StopFlag waiting;
  auto engineer = std::make_unique<LinkApp>(network, [&waiting](Timing& timing) {
    timing.pause = [&waiting](Milliseconds, const StopFlag& stop) {
      waiting.set();
      // Ends early only through the stop flag, which closing the app has to set.
      stop.wait_for(std::chrono::minutes(10));
    };
  });
  must(engineer->service.connect(must(driver.service.start_sharing("Ayrton")), "Pit wall"));
  network->cut_all();
  engineer->events.next(
      "remote", [](const json::Value& status) { return status["state"] == "reconnecting"; });
  ASSERT_TRUE(waiting.wait_for(std::chrono::minutes(1)));
  const Instant before = SteadyClock::now();
  engineer.reset();
  // Far below the ten minutes of the pause, so it was the flag that ended it.
  EXPECT_LT(SteadyClock::now() - before, std::chrono::minutes(1));
}

TEST(Sharing, ClosingTheAppSendsTheEngineersAway) {
  const auto network = MemoryNetwork::create();
  LinkApp engineer(network);
  {
    // Destroyed at the end of this block without a stop_sharing() by the test; the service's
    // destructor has to send the engineer away while the link still runs.
    LinkApp driver(network);
    must(engineer.service.connect(must(driver.service.start_sharing("Ayrton")), "Pit wall"));
  }
  EXPECT_EQ(
      engineer.events.next(
          "remote", [](const json::Value& status) { return !status["error"].is_null(); })["error"],
      "sharingStopped");
}

}  // namespace
}  // namespace corvane::remote
