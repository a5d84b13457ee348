#include <future>
#include <memory>
#include <mutex>

#include <gtest/gtest.h>

#include "application/testing/running_app.h"
#include "base/testing/results.h"
#include "peer/peer.h"
#include "peer/testing/memory_link.h"

namespace corvane::application {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using testing::RunningApp;
using testing::TestPage;

Options linked_by(const std::shared_ptr<peer::testing::MemoryNetwork>& network) {
  Options options;
  options.peer_endpoints = [network](peer::EndpointOptions endpoint) {
    return network->open(std::move(endpoint));
  };
  return options;
}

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
