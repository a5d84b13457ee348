#include <gtest/gtest.h>

#include "application/methods.h"
#include "application/testing/running_app.h"
#include "base/testing/game_data.h"
#include "base/testing/results.h"
#include "bridge/method.h"
#include "bridge/page_methods.h"
#include "overlay/reply.h"
#include "overlay/testing/peer.h"
#include "peer/testing/memory_link.h"

namespace corvane::application {
namespace {

using bridge::ForOverlay;
using bridge::WhileFollowing;
using corvane::testing::error_of;
using corvane::testing::must;
using testing::linked_by;
using testing::RunningApp;
using testing::TestPage;

// Each row in name order, so that a failure reads the same every time.
std::vector<const bridge::MethodRow*> rows() {
  std::vector<const bridge::MethodRow*> all;
  for (const auto& [name, method] : program_methods()) {
    all.push_back(method);
  }
  std::ranges::sort(all, {}, &bridge::MethodRow::name);
  return all;
}

// A driver who shares, and an engineer who follows.
struct Following {
  Following() {
    const std::string code =
        *must(driver.request("remote_share_start", R"({"name":"Ayrton"})")).as_string();
    must(engineer.request("remote_connect", json::object("code", code, "name", "Pit wall").text));
  }

  const std::shared_ptr<peer::testing::MemoryNetwork> network =
      peer::testing::MemoryNetwork::create();
  RunningApp driver_app{linked_by(network)};
  TestPage driver{driver_app};
  RunningApp engineer_app{linked_by(network)};
  TestPage engineer{engineer_app};
};

// The engineer still follows a driver who has stopped sharing, so that nothing forwarded is
// answered: it fails at once, and what is answered here is this app's own.
TEST(MethodPolicies, HoldForAnEngineerWhoseDriverHasGone) {
  Following following;
  auto& [network, driver_app, driver, engineer_app, engineer] = following;
  must(driver.request("remote_share_stop"));
  while (engineer.next("remote")["error"] != "sharingStopped") {
  }

  for (const bridge::MethodRow* method : rows()) {
    const std::string name(method->name);
    switch (method->policy.following) {
      case WhileFollowing::forwarded:
        EXPECT_EQ(error_of(engineer.request(name)), "the driver is not reachable right now")
            << name;
        break;
      case WhileFollowing::refused:
        EXPECT_EQ(error_of(engineer.request(name)), "notWhileFollowing") << name;
        break;
      case WhileFollowing::local:
        // Asked of the link alone: the whole road would also run what the method does. The link's
        // own methods it answers itself.
        if (method->policy.tier != bridge::Tier::remote) {
          EXPECT_FALSE(engineer_app.application().remote().handle_request(name, json::Object()))
              << name;
        }
        break;
    }
  }
  // Without a driver to forward them to, the link's own forwarded methods have nobody to reach.
  for (const bridge::MethodRow* method : rows()) {
    if (method->policy.tier == bridge::Tier::remote &&
        method->policy.following == WhileFollowing::forwarded) {
      EXPECT_EQ(error_of(driver.request(std::string(method->name))), "not connected to a driver")
          << method->name;
    }
  }
}

// While a backup, restore or update holds the driver's app data, exactly the forwarded requests
// that would change it find it busy.
TEST(MethodPolicies, HoldForAnEngineerWhileTheDriversDataIsHeld) {
  Following following;
  auto& [network, driver_app, driver, engineer_app, engineer] = following;
  must(driver_app.shell().data_gate.close_and_wait(Milliseconds(0)));

  for (const bridge::MethodRow* method : rows()) {
    if (method->policy.following == WhileFollowing::forwarded) {
      const bool busy =
          error_of(engineer.request(std::string(method->name))) == remote::app_data_busy;
      EXPECT_EQ(busy, method->policy.driver_data == bridge::DriverData::writes) << method->name;
    }
  }
  driver_app.shell().data_gate.reopen();
  must(engineer.request("save_document", R"({"json":"{}"})"));
}

TEST(MethodPolicies, HoldForAnOverlayPage) {
  RunningApp app;
  TestPage page(app);
  const uint16_t port = overlay::testing::free_port();
  must(page.request("overlay_start", fmt::format(R"({{"port":{}}})", port)));
  auto overlay_page = overlay::testing::Page::open(port, fmt::format("http://127.0.0.1:{}", port));
  ASSERT_TRUE(overlay_page);
  // Whatever saves, saves settings that hold a phone key.
  const json::Value params =
      must(json::parse(json::object("json", R"({"overlay":{"phoneKey":"k"}})").text));
  const json::Value id(1);
  const auto ask = [&](std::string_view method) {
    overlay_page->send(json::object("id", id, "method", method, "params", params).text);
    while (const auto message = overlay_page->receive()) {
      if (message->find(R"("t":"reply")") != std::string::npos) {
        return *message;
      }
    }
    return std::string("no reply");
  };

  for (const bridge::MethodRow* method : rows()) {
    const std::string name(method->name);
    switch (method->policy.overlay) {
      case ForOverlay::read: {
        // What the bridge answers, without an engine; a name it lacks is unavailable.
        const auto answer = bridge::dispatch(name, params, app.data_dir(), {});
        EXPECT_EQ(ask(name), overlay::write_reply(id, answer.value_or(fail("unavailable"))))
            << name;
        break;
      }
      case ForOverlay::ignored:
        EXPECT_EQ(ask(name), overlay::write_reply(id, bridge::null_reply())) << name;
        break;
      case ForOverlay::unavailable:
        EXPECT_EQ(ask(name), overlay::write_reply(id, bridge::Reply(fail("unavailable")))) << name;
        break;
      case ForOverlay::denied:
        EXPECT_EQ(ask(name),
                  overlay::write_reply(
                      id, bridge::Reply(fail("{} is not available in the overlay", name))))
            << name;
        break;
    }
  }
  // Nothing that the page was told succeeded changed anything.
  EXPECT_TRUE(must(page.request("load_document")).is_null());
  EXPECT_TRUE(must(page.request("load_app_settings")).is_null());
  EXPECT_FALSE(page.has_received("synced"));
  std::ignore = page.request("overlay_stop");
}

// Every tier's rows are in the one index, each with the tier that answers it.
TEST(MethodPolicies, NameTheTierThatAnswers) {
  const std::pair<std::string_view, std::optional<bridge::Tier>> cases[] = {
      {"flushed", bridge::Tier::shell},         {"updater_check", bridge::Tier::updater},
      {"backup_preview", bridge::Tier::backup}, {"copy_synced_session", bridge::Tier::remote},
      {"remote_message", bridge::Tier::remote}, {"overlay_start", bridge::Tier::native},
      {"list_windows", bridge::Tier::native},   {"discord_open", bridge::Tier::discord},
      {"list_sessions", bridge::Tier::data},    {"remote_later", std::nullopt},
  };
  for (const auto& [method, tier] : cases) {
    EXPECT_EQ(program_methods().tier_of(method), tier) << method;
  }
}

TEST(MethodPolicies, ThePagesCopyOfTheNamesIsCurrent) {
  EXPECT_TRUE(must(read_file(corvane::testing::source_file(bridge::page_methods_file))) ==
              bridge::page_methods(program_methods()))
      << "run corvane-devtools gen-methods";
}

}  // namespace
}  // namespace corvane::application
