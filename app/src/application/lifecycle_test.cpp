/*
 * Tests how windows close, how their geometry is kept, and how a data operation holds the app.
 * Closing and data operations both ask pages to save with a "flush" message and go on only after a
 * good answer; a refusal calls them off. The tests play the pages' part, so the order of
 * answer_flush and next follows the order in which the app asks.
 */
#include <future>

#include <gmock/gmock.h>

#include "application/testing/running_app.h"
#include "base/testing/results.h"
#include "normalized/slots.h"

namespace corvane::application {
namespace {

using namespace std::chrono_literals;
using corvane::testing::error_of;
using corvane::testing::must;
using testing::RunningApp;
using testing::TestPage;

// Runs on a thread of its own because the call blocks until the pages have answered their flush,
// which the test's thread has to do. The app is captured by reference and must outlive the future.
std::future<Status> begin_data_operation(RunningApp& app) {
  return std::async(std::launch::async, [&] { return app.shell().begin_data_operation(); });
}

TEST(Closing, WaitsForThePageAndStaysOpenWhenItCannotSave) {
  RunningApp app;
  TestPage page(app);
  TestPage pane(app, "pane-tools");

  app.request_close("main");
  // A second request during a close must not ask the pages again, which the check for a further
  // flush below confirms.
  app.request_close("main");
  EXPECT_EQ(error_of(app.shell().begin_data_operation()), "a window is closing");
  pane.answer_flush(true);
  // One refusal is enough to keep the app open, even though the pane has saved.
  page.answer_flush(false);
  EXPECT_EQ(pane.next("notice", "error")["key"], "error.saveBeforeClose");
  EXPECT_FALSE(page.has_received("flush"));

  app.request_close("main");
  page.answer_flush(true);
  app.wait_for_exit();
  EXPECT_THAT(must(read_file(app.data_dir() / "logs/gt7.log")),
              ::testing::HasSubstr("window closing (UI save wait "));
}

// The pause for the close stopped the demo, and nothing restarts it: its last figures must not
// stay up as if they were live.
TEST(Closing, ACloseThatIsCalledOffLeavesNothingThatLooksLive) {
  RunningApp app;
  TestPage page(app);
  must(page.request("engine_command", R"({"cmd":{"type":"startDemo"}})"));
  // Reads on until a frame shows the demo running, so that there are live figures for the close to
  // stop.
  while (page.next("frame")["cap"].as_double() != 4) {
  }
  app.request_close("main");
  page.answer_flush(false);
  EXPECT_EQ(page.next("notice", "error")["key"], "error.saveBeforeClose");

  json::Value frame = page.next("frame");
  // Frames sent before the demo stopped may still be waiting, so they are skipped until one
  // without a source arrives.
  while (frame["source"].as_double() != 0) {
    frame = page.next("frame");
  }
  EXPECT_EQ(frame["cap"].as_double(), 0);
  EXPECT_TRUE(frame["v"][slot::vehicle_speed].is_null());
}

TEST(Closing, ASilentPaneStaysOpen) {
  // With no time allowed for an answer, the pane's silence counts as a failed save at once.
  RunningApp app({.timeouts = {.pane_close = 0ms}});
  TestPage page(app);
  must(page.request("open_window", R"({"page":"tools"})"));
  TestPage pane(app, "pane-tools");

  app.request_close("pane-tools");
  EXPECT_EQ(pane.next("flush")["pane"], true);
  EXPECT_EQ(pane.next("notice", "error")["key"], "error.saveBeforeClose");
  EXPECT_FALSE(page.has_received("flush"));
  EXPECT_EQ(must(page.request("list_windows"))[0], "tools");
}

TEST(Closing, GeometryIsRememberedUnlessItsMonitorIsGone) {
  const corvane::testing::TempFolder folder;
  // Each call runs an app on the same folder, returns the place where its window opened and leaves
  // the window at the new place. The app ends with the lambda, before the next one starts.
  const auto reopen_after_moving_to = [&](platform::Geometry place) {
    RunningApp app({.data_dir = folder.path()});
    return must(app.platform().call([&]() -> Result<platform::Geometry> {
      platform::Window* const window = app.shell().windows.find("main");
      const platform::Geometry opened = window->geometry();
      window->set_geometry(place);
      return opened;
    }));
  };
  const platform::Geometry moved{2000, 10, 1000, 700, true};
  const platform::Geometry fresh = reopen_after_moving_to(moved);
  // Opens where the first run left it, then moves to 9000, off every monitor. The third run
  // therefore opens at the default place again.
  EXPECT_EQ(reopen_after_moving_to({9000, 0, 1000, 700}), moved);
  EXPECT_EQ(reopen_after_moving_to(moved), fresh);
}

TEST(DataOperation, HoldsTheAppFromTheLastSaveUntilItsEnd) {
  RunningApp app;
  TestPage page(app);
  auto begun = begin_data_operation(app);
  EXPECT_EQ(page.next("notice", "maintenance")["active"], true);
  // Until the flush is answered the page must still be able to save; the same gate refuses
  // list_sessions afterwards.
  EXPECT_TRUE(page.request("save_app_settings", R"({"json":"{}"})"));
  page.answer_flush(true);
  must(begun.get());

  EXPECT_EQ(error_of(page.request("list_sessions")), "app data is being updated");
  EXPECT_TRUE(page.request("frame_ack"));
  EXPECT_TRUE(page.request("updater_status"));
  EXPECT_EQ(error_of(app.shell().begin_data_operation()), "a data operation is already running");
  // A window that appears during the operation has missed the first notice, so it is told on
  // arrival.
  EXPECT_EQ(TestPage(app, "pane-tools").next("notice", "maintenance")["active"], true);
  // Asking to close now must not end the app: the requests after the operation are still answered.
  app.request_close("main");

  app.shell().end_data_operation(engine::RestoreReport{.laps_added = 3});
  EXPECT_EQ(page.next("notice", "dataRestored")["report"]["lapsAdded"], 3);
  EXPECT_EQ(page.next("notice", "maintenance")["active"], false);
  EXPECT_TRUE(page.request("list_sessions"));
  EXPECT_FALSE(app.shell().busy);
}

TEST(DataOperation, GivesEverythingBackWhenAWindowCannotSave) {
  RunningApp app;
  TestPage page(app);
  TestPage pane(app, "pane-tools");
  auto begun = begin_data_operation(app);
  page.answer_flush(false);
  EXPECT_EQ(error_of(begun.get()), "could not save window main");
  // The main window is asked first here, and its refusal stops the operation before the pane is
  // asked.
  EXPECT_FALSE(pane.has_received("flush"));
  EXPECT_EQ(page.next("notice", "maintenance")["active"], false);
  EXPECT_TRUE(page.request("list_sessions"));
  EXPECT_FALSE(app.shell().data_operation);
}

}  // namespace
}  // namespace corvane::application
