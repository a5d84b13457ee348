#include <condition_variable>
#include <future>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "application/testing/running_app.h"
#include "base/testing/results.h"
#include "base/thread.h"
#include "peer/peer.h"
#include "peer/testing/memory_link.h"
#include "remote/testing/link_rig.h"
#include "remote/wire/message.h"

namespace corvane::application {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using testing::linked_by;
using testing::RunningApp;
using testing::TestPage;

// The real link, on this machine alone: no relay.
Options linked_by_quic() {
  Options options;
  options.peer_endpoints = [](peer::EndpointOptions endpoint) {
    endpoint.relay.clear();
    return peer::Endpoint::open(std::move(endpoint));
  };
  return options;
}

// Two apps' options on one link: in memory, or the real one.
using LinkOptions = std::function<std::pair<Options, Options>()>;

struct OverEitherLink : ::testing::TestWithParam<LinkOptions> {};

INSTANTIATE_TEST_SUITE_P(
    RemoteLink, OverEitherLink,
    ::testing::Values(LinkOptions([] {
                        const auto network = peer::testing::MemoryNetwork::create();
                        return std::pair(linked_by(network), linked_by(network));
                      }),
                      LinkOptions([] { return std::pair(linked_by_quic(), linked_by_quic()); })),
    [](const auto& info) { return std::string(info.index == 0 ? "InMemory" : "OverQuic"); });

// Every event of one window, in order. The app's threads may still send after the record is
// gone, so what they write to is shared with the channel.
struct EventRecord {
  struct Events {
    std::mutex mutex;
    std::vector<std::string> list;
  };

  explicit EventRecord(Application& application) {
    application.handle_invoke({
        .window = "record",
        .from_own_page = true,
        .command = "subscribe",
        .channel =
            [events = events](std::string_view event) {
              const std::lock_guard lock(events->mutex);
              events->list.emplace_back(event);
              return true;
            },
        .respond = [](Result<std::string> reply) { must(std::move(reply)); },
    });
  }

  // The types of the events after the first that contains `marker`.
  std::vector<std::string> types_after(std::string_view marker) {
    const std::lock_guard lock(events->mutex);
    std::vector<std::string> types;
    bool after = false;
    for (const std::string& event : events->list) {
      if (after) {
        types.push_back(*must(json::parse(event))["t"].as_string());
      }
      after = after || event.find(marker) != std::string::npos;
    }
    return types;
  }

  std::shared_ptr<Events> events = std::make_shared<Events>();
};

TEST_P(OverEitherLink, AnEngineerFollowsADriverOnDemoAndComesBack) {
  auto [driver_options, engineer_options] = GetParam()();
  RunningApp driver_app(std::move(driver_options));
  TestPage driver(driver_app);
  RunningApp engineer_app(std::move(engineer_options));
  TestPage engineer(engineer_app);
  EventRecord record(engineer_app.application());

  must(driver.request("engine_command", R"({"cmd":{"type":"startDemo"}})"));
  const std::string code =
      *must(driver.request("remote_share_start", R"({"name":"Ayrton"})")).as_string();
  must(driver.request("remote_driver_state", R"({"game":"gt7","screen":1})"));
  EXPECT_EQ(
      must(engineer.request("remote_connect", json::object("code", code, "name", "Pit wall").text)),
      "Ayrton");

  // The driver's state comes first, then the whole of the engine's, and live frames of the demo.
  EXPECT_EQ(engineer.next("driverState"), must(json::parse(R"({"game":"gt7","screen":1})")));
  engineer.next("session");
  while (engineer.next("frame")["cap"] == 0) {
    must(engineer.request("frame_ack"));
  }
  const std::vector<std::string> types = record.types_after(R"("state":"connected")");
  ASSERT_FALSE(types.empty());
  EXPECT_EQ(types.front(), "driverState");

  EXPECT_EQ(must(engineer.request("list_sessions")), must(driver.request("list_sessions")));
  // A document saved while following is the driver's, and the engineer's other windows hear of it.
  TestPage pane(engineer_app, "pane-editor");
  must(engineer.request("save_document", R"({"json":"{\"driver\":1}","game":"gt7"})"));
  EXPECT_EQ(must(driver.request("load_document", R"({"game":"gt7"})")), "{\"driver\":1}");
  EXPECT_EQ(pane.next("synced")["what"], "document");
  EXPECT_EQ(error_of(engineer.request("delete_session", R"({"sessionId":"x"})")),
            "notWhileFollowing");
  EXPECT_EQ(error_of(engineer.request("backup_export", R"({"path":"/tmp/x"})")),
            "notWhileFollowing");
  EXPECT_EQ(error_of(engineer.request("engine_command", R"({"cmd":{"type":"startDemo"}})")),
            "the driver's app does not accept startDemo from the engineer");
  json::Value sharing = driver.next("remote");
  while (sharing["engineers"][0].is_null()) {
    sharing = driver.next("remote");
  }
  EXPECT_EQ(sharing["engineers"][0]["name"], "Pit wall");

  must(engineer.request("remote_disconnect"));
  EXPECT_EQ(engineer.next("remote")["role"], "off");
  // The app's own engine speaks to its windows again.
  engineer.next("status");
  EXPECT_TRUE(error_of(engineer.request("delete_session", R"({"sessionId":"x"})")) !=
              "notWhileFollowing");
}

// A preview was checked against the engineer's own data; once the windows show a driver's, it is
// dropped, and it stays dropped when the engineer comes back.
TEST(RemoteLink, FollowingADriverDropsTheHeldBackupPreviews) {
  const auto network = peer::testing::MemoryNetwork::create();
  RunningApp driver_app(linked_by(network));
  TestPage driver(driver_app);
  const corvane::testing::TempFolder cache;
  const corvane::testing::TempFolder outside;
  Options options = linked_by(network);
  options.cache_dir = cache.path();
  RunningApp engineer_app(std::move(options));
  TestPage engineer(engineer_app);

  engineer_app.platform().answer_next_dialog(outside / "own.gt7backup");
  auto exported = std::async(std::launch::async, [&] {
    return engineer.request("backup_export", R"({"includeRecordings":false})");
  });
  engineer.answer_flush(true);
  must(exported.get());
  engineer_app.platform().answer_next_dialog(outside / "own.gt7backup");
  const std::string token(*must(engineer.request("backup_preview"))["token"].as_string());
  const std::string restore = json::object("token", token, "options", json::object()).text;
  ASSERT_EQ(list_folder(cache.path()).size(), 1U);

  const std::string code =
      *must(driver.request("remote_share_start", R"({"name":"Ayrton"})")).as_string();
  must(engineer.request("remote_connect", json::object("code", code, "name", "Pit wall").text));
  EXPECT_EQ(error_of(engineer.request("backup_discard", json::object("token", "x").text)),
            "notWhileFollowing");
  EXPECT_TRUE(list_folder(cache.path()).empty());
  EXPECT_EQ(error_of(engineer.request("backup_restore", restore)), "notWhileFollowing");
  engineer_app.platform().answer_next_dialog(outside / "own.gt7backup");
  EXPECT_EQ(error_of(engineer.request("backup_preview")), "notWhileFollowing");
  EXPECT_TRUE(list_folder(cache.path()).empty());
  EXPECT_FALSE(path_exists(driver_app.data_dir() / "backups"));

  must(engineer.request("remote_disconnect"));
  while (engineer.next("remote")["role"] != "off") {
  }
  EXPECT_EQ(error_of(engineer.request("backup_restore", restore)),
            "backup preview expired; choose the file again");
}

// The answers of requests sent without waiting for them, each beside what it was asked with.
struct Requests {
  struct Answered {
    std::mutex mutex;
    std::condition_variable added;
    std::vector<std::pair<std::string, std::string>> answers;
  };

  explicit Requests(Application& application) : application(application) {}

  void send(std::string method, std::string params) {
    application.handle_invoke({
        .window = "main",
        .from_own_page = true,
        .command = "request",
        .method = std::move(method),
        .params = params,
        .respond =
            [answered = answered, params](Result<std::string> reply) {
              {
                const std::lock_guard lock(answered->mutex);
                answered->answers.emplace_back(params, reply ? *reply : "error: " + reply.error());
              }
              answered->added.notify_all();
            },
    });
  }

  std::vector<std::pair<std::string, std::string>> answers() const {
    const std::lock_guard lock(answered->mutex);
    return answered->answers;
  }

  // The answers once `count` have come, or those that came within ten seconds.
  std::vector<std::pair<std::string, std::string>> answers_once(size_t count) const {
    std::unique_lock lock(answered->mutex);
    answered->added.wait_for(lock, std::chrono::seconds(10),
                             [&] { return answered->answers.size() >= count; });
    return answered->answers;
  }

  Application& application;
  std::shared_ptr<Answered> answered = std::make_shared<Answered>();
};

// The driver's reply to a forwarded request: its own parameters.
Status answer_with_its_params(remote::testing::RawDriver& driver, const json::Value& request) {
  const std::string reply =
      json::object("id", request["id"], "ok", true, "result", request["params"]).text;
  return remote::wire::write_message(*driver.stream,
                                     remote::wire::frame_message(remote::wire::Kind::reply, reply),
                                     remote::testing::soon());
}

// A driver's app that takes its time over every request, as one on a slow machine or a saturated
// link: until the test lets it answer, the engineer's requests to it wait, and nothing else does.
TEST(RemoteLink, RequestsThatWaitForTheDriverHoldUpNoOtherRequest) {
  const auto network = peer::testing::MemoryNetwork::create();
  remote::testing::RawDriver driver(*network);
  RunningApp engineer_app(linked_by(network));
  TestPage engineer(engineer_app);
  {
    corvane::Thread admit("admit", [&] { driver.admit(); });
    must(engineer.request("remote_connect",
                          json::object("code", driver.code, "name", "Pit wall").text));
  }
  // More than the app has threads for requests, and engine commands, which go one at a time.
  constexpr int in_flight = 100;
  const auto ask_the_driver = [&](Requests& requests) {
    for (int i = 0; i < in_flight; ++i) {
      if (i % 2 == 0) {
        requests.send("list_laps", json::object("sessionId", std::to_string(i)).text);
      } else {
        requests.send("engine_command", R"({"cmd":{"type":"requestSnapshot"}})");
      }
    }
    std::vector<json::Value> read;
    for (int i = 0; i < in_flight; ++i) {
      read.push_back(remote::testing::params(driver.read().payload));
    }
    return read;
  };

  Requests answered_late(engineer_app.application());
  const std::vector<json::Value> first = ask_the_driver(answered_late);
  EXPECT_EQ(must(engineer.request("remote_status"))["state"], "connected");
  must(engineer.request("list_windows"));
  EXPECT_TRUE(answered_late.answers().empty());
  for (const json::Value& request : first) {
    must(answer_with_its_params(driver, request));
  }
  const auto late = answered_late.answers_once(size_t{in_flight});
  ASSERT_EQ(late.size(), size_t{in_flight});
  for (const auto& [params, answer] : late) {
    EXPECT_EQ(answer, params);
  }

  Requests never_answered(engineer_app.application());
  ask_the_driver(never_answered);
  const Instant before = SteadyClock::now();
  must(engineer.request("remote_disconnect"));
  EXPECT_LT(SteadyClock::now() - before, std::chrono::seconds(1));
  const auto cut_off = never_answered.answers_once(size_t{in_flight});
  ASSERT_EQ(cut_off.size(), size_t{in_flight});
  for (const auto& [params, answer] : cut_off) {
    EXPECT_EQ(answer, "error: connection lost");
  }
}

// The page cannot know alone whether a relay exists: CORVANE_RELAY may name one that the build
// settings leave empty, and the privacy note must still say what is true.
TEST(RemoteLink, TheStatusTellsWhetherThisRunHasARelay) {
  for (const auto& [relay, has_relay] : {std::pair{"", false}, std::pair{"127.0.0.1:9", true}}) {
    Options options = linked_by_quic();
    options.relay = relay;
    RunningApp app(std::move(options));
    TestPage page(app);
    const bool said = *must(page.request("remote_status"))["relay"].as_bool();
    EXPECT_EQ(said, has_relay || !peer::default_relay().empty()) << relay;
  }
}

TEST(RemoteLink, TheAppSharesOverItsOwnPeerLinkByDefault) {
  RunningApp app;
  TestPage page(app);
  const json::Value shared = must(page.request("remote_share_start", R"({"name":"Ayrton"})"));
  EXPECT_EQ(*must(page.request("remote_status"))["role"].as_string(), "sharing")
      << json::write(shared);
  must(page.request("remote_share_stop"));
  EXPECT_EQ(*must(page.request("remote_status"))["role"].as_string(), "off");
}

}  // namespace
}  // namespace corvane::application
