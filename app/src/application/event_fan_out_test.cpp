/*
 * Checks that an engineer call-out reaches both a subscribed window and the voice callback until
 * this app's own engineer service follows a driver, and that later call-outs and notices then
 * reach neither. Both apps sit on one in-memory network, so the link between them is made by
 * really sharing and connecting.
 */
#include "application/event_fan_out.h"

#include <gtest/gtest.h>

#include "base/testing/results.h"
#include "remote/testing/link_rig.h"

namespace corvane::application {
namespace {

using corvane::testing::must;

TEST(EventFanOut, WhileFollowingADriverTheOwnEngineReachesNobody) {
  const auto network = peer::testing::MemoryNetwork::create();
  remote::testing::LinkApp driver(network);
  remote::testing::LinkApp engineer(network);
  const auto overlay_pages = overlay::OverlayServer::create(
      [](std::string_view) { return std::nullopt; },
      [](std::string_view, const json::Value&) { return bridge::pass; });

  shell::SubscriberRegistry windows;
  size_t shown = 0;
  windows.subscribe("main", [&](std::string_view) { return ++shown > 0; });
  engine::FrameSlot frames;
  size_t spoken = 0;
  EventFanOut fan_out(windows, frames, *overlay_pages, engineer.service,
                      [&](const engine::EngineerCallout&) { ++spoken; });
  const engine::EngineerCallout callout{.id = "box_01"};

  fan_out.engineer(callout);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(spoken, 1);

  // The code that start_sharing returns is what the engineer connects with. Once following()
  // holds, both counters must stay at 1.
  must(engineer.service.connect(must(driver.service.start_sharing("Ayrton")), "Pit wall"));
  ASSERT_TRUE(engineer.service.following());
  fan_out.engineer(callout);
  fan_out.notice(engine::notice::Maintenance{.active = true});
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(spoken, 1);
}

}  // namespace
}  // namespace corvane::application
