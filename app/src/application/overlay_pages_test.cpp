/*
 * Tests the overlay server from outside, over HTTP and the live connection of an overlay page. Two
 * kinds of page meet here: `page` is a window of the app, which starts the server and may change
 * data, while the pages opened on the port may do far less. Live messages and replies share one
 * connection, so the tests read past whatever they are not waiting for.
 */
#include <gmock/gmock.h>

#include "appdata/layout.h"
#include "application/testing/running_app.h"
#include "base/file.h"
#include "base/testing/results.h"
#include "overlay/testing/peer.h"

namespace corvane::application {
namespace {

using corvane::testing::must;
using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::StartsWith;

// The overlay server as the settings page starts it, fed by the real engine.
class OverlayPages : public ::testing::Test {
 protected:
  // The server has to listen before a test opens a page. A different port in the reply ends the
  // test here.
  void SetUp() override {
    const json::Value started =
        must(page.request("overlay_start", fmt::format(R"({{"port":{}}})", port)));
    ASSERT_EQ(started["port"], port);
  }

  // Ignores the result, so a failed stop does not hide what the test itself found.
  void TearDown() override { std::ignore = page.request("overlay_stop"); }

  std::string ask(overlay::testing::Page& overlay_page, std::string_view request) {
    overlay_page.send(request);
    // Live messages can arrive between the request and its reply, so they are passed over. When
    // nothing more comes, the text below makes the comparison fail readably.
    while (const auto message = overlay_page.receive()) {
      if (message->find(R"("t":"reply")") != std::string::npos) {
        return *message;
      }
    }
    return "no reply";
  }

  testing::RunningApp app;
  testing::TestPage page{app};
  const uint16_t port = overlay::testing::free_port();
};

TEST_F(OverlayPages, APageGetsTheLiveStateWithoutAskingAndTheFilesOfTheInterface) {
  EXPECT_EQ(json::write(must(page.request("overlay_status"))),
            fmt::format(R"({{"lanIp":null,"port":{}}})", port));
  EXPECT_TRUE(overlay::testing::get(port, "/").ends_with("page"));

  auto overlay_page = overlay::testing::Page::open(port, fmt::format("http://localhost:{}", port));
  ASSERT_TRUE(overlay_page);
  bool got_status = false;
  // The overlay page has sent nothing so far; the status must come by itself.
  while (const auto message = overlay_page->receive()) {
    if (message->starts_with(R"({"t":"status")")) {
      got_status = true;
      break;
    }
  }
  EXPECT_TRUE(got_status);

  // The demo supplies frames without a game running.
  must(page.request("engine_command", R"({"cmd":{"type":"startDemo"}})"));
  bool got_frame = false;
  while (const auto message = overlay_page->receive()) {
    if (message->starts_with(R"({"t":"frame")")) {
      got_frame = true;
      break;
    }
  }
  EXPECT_TRUE(got_frame);
}

// A browser source pointed at a mistyped address must say so, not show the page as if it were
// there.
TEST_F(OverlayPages, AnAddressWithoutAFileIsNotFound) {
  // The query plays no part in finding the file, and the bare root stands for index.html.
  for (const char* target : {"/?overlay=1&screen=2", "/index.html"}) {
    EXPECT_THAT(
        overlay::testing::get(port, target),
        AllOf(StartsWith("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n"), EndsWith("page")))
        << target;
  }
  // An unknown asset, a path without a file and a name without its ending are all refused. In the
  // last one %69 stands for "i", so a match after decoding would have found index.html; the path
  // counts as written.
  for (const char* target : {"/assets/index-1.js", "/settings", "/index", "/%69ndex.html"}) {
    EXPECT_THAT(overlay::testing::get(port, target),
                AllOf(StartsWith("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain\r\n"),
                      EndsWith("not found")))
        << target;
  }
}

TEST_F(OverlayPages, APageReadsButNeitherSavesNorSteersNorLearnsThePhoneKey) {
  // Saved through the app's own window, so that there is a key to hold back.
  must(
      page.request("save_app_settings",
                   json::object("json", R"({"overlay":{"phoneKey":"Secret0123456789abc"}})").text));
  auto overlay_page = overlay::testing::Page::open(port, fmt::format("http://127.0.0.1:{}", port));
  ASSERT_TRUE(overlay_page);

  // The key's field stays but is emptied. The settings travel as a text inside the JSON, hence the
  // escaped quotes.
  EXPECT_EQ(ask(*overlay_page, R"({"id":1,"method":"load_app_settings"})"),
            R"({"id":1,"ok":true,"result":"{\"overlay\":{\"phoneKey\":\"\"}}","t":"reply"})");
  EXPECT_EQ(
      ask(*overlay_page,
          R"({"id":2,"method":"engine_command","params":{"cmd":{"type":"startDemo"}}})"),
      R"({"error":"engine_command is not available in the overlay","id":2,"ok":false,"t":"reply"})");
  // Unlike the engine command, a save is answered as if it had worked. The checks below show that
  // nothing was stored and no window was told of a change.
  EXPECT_EQ(ask(*overlay_page, R"({"id":3,"method":"save_document","params":{"json":"[1]"}})"),
            R"({"id":3,"ok":true,"result":null,"t":"reply"})");
  EXPECT_TRUE(must(page.request("load_document")).is_null());
  EXPECT_FALSE(page.has_received("synced"));
}

}  // namespace
}  // namespace corvane::application
