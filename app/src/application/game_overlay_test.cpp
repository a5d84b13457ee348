/*
 * Drives the in-game overlay window through page requests, shortcuts and the platform's clock, and
 * compares the replies with what the headless desktop ends up showing. Requests are answered from
 * the overlay's state without waiting for the window, which is changed by work queued for the
 * platform's main thread. So ask() tells what the overlay intends and look() tells what has become
 * of it, and look() also serves as the barrier between the two.
 */
#include <latch>

#include <gtest/gtest.h>

#include "application/testing/running_app.h"
#include "base/testing/results.h"
#include "native/overlay_window.h"

namespace corvane::application {
namespace {

using namespace std::chrono_literals;
using corvane::testing::must;
using platform::Shortcut;

const Shortcut control_shift_o{Shortcut::control | Shortcut::shift, 'o'};
const Shortcut super_k{Shortcut::super, 'k'};

// A copy taken on the main thread, so a test can read it at leisure. The defaults stand for a
// window that has not been built.
struct Seen {
  bool exists = false;
  platform::HeadlessWindow::Shown shown;
  platform::Geometry geometry;
  platform::WindowOptions options;
};

class GameOverlay : public ::testing::Test {
 protected:
  // What the desktop shows once the main thread has done what was asked of it.
  Seen look() {
    return must(app.platform().call([&]() -> Result<Seen> {
      // A dynamic_cast of null gives null, so a label that is not found ends in the same branch as
      // a window of another type.
      const auto* const window = dynamic_cast<platform::HeadlessWindow*>(
          app.shell().windows.find(native::OverlayWindow::label));
      if (!window) {
        return Seen{};
      }
      return Seen{true, window->shown(), window->geometry(), window->options()};
    }));
  }

  std::string ask(std::string method, std::string params = "{}") {
    return json::write(must(page.request(std::move(method), std::move(params))));
  }

  // Moves the platform's clock instead of sleeping. The look() afterwards lets whatever came due
  // finish before the next request.
  void wait(std::chrono::seconds time) {
    app.platform().advance(time);
    look();
  }

  // The page is made from the app, so the app must be declared first; it is then also destroyed
  // last.
  testing::RunningApp app;
  testing::TestPage page{app};
};

TEST_F(GameOverlay, EditingBeforeTheWindowExistsBuildsItCatchingTheMouseAndFocused) {
  EXPECT_EQ(ask("overlay_state"), R"({"editing":false,"shown":false})");
  EXPECT_FALSE(look().exists);

  EXPECT_EQ(ask("overlay_edit", R"({"editing":true})"), R"({"editing":true,"shown":true})");
  EXPECT_EQ(json::write(page.next("overlay")), R"({"editing":true,"shown":true})");
  const Seen seen = look();
  ASSERT_TRUE(seen.exists);
  EXPECT_TRUE(seen.shown.visible);
  EXPECT_TRUE(seen.shown.focused);
  EXPECT_FALSE(seen.shown.pass_through);
  EXPECT_TRUE(seen.shown.keep_above);
  EXPECT_TRUE(seen.options.overlay);
  EXPECT_EQ(seen.options.title, "Corvane overlay");
  EXPECT_EQ(seen.options.start_script, "window.__CORVANE_OVERLAY__ = { screen: 5, native: true };");

  // Leaving edit mode does not hide the window: it stays visible and lets the mouse through again.
  EXPECT_EQ(ask("overlay_edit", R"({"editing":false})"), R"({"editing":false,"shown":true})");
  EXPECT_TRUE(look().shown.pass_through);
  EXPECT_TRUE(look().shown.visible);
}

TEST_F(GameOverlay, RequestsQueuedBeforeTheBuildMakeOneWindowInTheNewestState) {
  // Blocks the main thread, so all three requests below are queued before any window exists.
  std::latch release(1);
  app.platform().post([&] { release.wait(); });
  ask("overlay_show", R"({"shown":true})");
  ask("overlay_edit", R"({"editing":true})");
  // Showing an overlay that is being edited must leave edit mode on, as the focus checked below
  // proves.
  ask("overlay_show", R"({"shown":true})");
  // Must come before look(), which waits for the blocked thread and would never return.
  release.count_down();

  const Seen seen = look();
  EXPECT_EQ(app.shell().windows.labels(), (std::vector<std::string>{"main", "overlay-game"}));
  EXPECT_TRUE(seen.shown.focused);
  EXPECT_FALSE(seen.shown.pass_through);
}

TEST_F(GameOverlay, HidingEndsEditModeAndAnythingButTrueHides) {
  // False, a missing key, a string and a value that is no object all count as hiding; edit mode is
  // entered anew each time so that there is something to end.
  for (const std::string_view params : {R"({"shown":false})", "{}", R"({"shown":"yes"})", "[]"}) {
    ask("overlay_edit", R"({"editing":true})");
    ASSERT_TRUE(look().shown.focused);
    EXPECT_EQ(ask("overlay_show", std::string(params)), R"({"editing":false,"shown":false})")
        << params;
    const Seen seen = look();
    EXPECT_FALSE(seen.shown.visible) << params;
    EXPECT_TRUE(seen.shown.pass_through) << params;
  }
}

// Edit mode is entered at 0 s, left at 100 s and entered again at 200 s. At 600 s the first
// entry's ten minutes are over, yet editing goes on; it still does at 799 s and ends at 800 s,
// which is 200 + 600.
TEST_F(GameOverlay, OnlyTheNewestEntryIntoEditModeEndsItAfterTenMinutes) {
  ask("overlay_edit", R"({"editing":true})");
  wait(100s);
  ask("overlay_edit", R"({"editing":false})");
  wait(100s);
  ask("overlay_edit", R"({"editing":true})");
  wait(400s);
  EXPECT_EQ(ask("overlay_state"), R"({"editing":true,"shown":true})");
  wait(199s);
  EXPECT_EQ(ask("overlay_state"), R"({"editing":true,"shown":true})");
  wait(1s);
  EXPECT_EQ(ask("overlay_state"), R"({"editing":false,"shown":true})");
  EXPECT_TRUE(look().shown.pass_through);
  EXPECT_TRUE(look().shown.visible);
}

TEST_F(GameOverlay, ShortcutsToggleTheWindowAndItsEditMode) {
  // Spaces and letter case do not matter in a shortcut's text, and "cmd" means the super key.
  EXPECT_EQ(ask("overlay_shortcuts", R"({"toggle":"  ctrl + shift + o ","edit":"cmd+k"})"),
            R"({"failed":[]})");
  EXPECT_EQ(app.platform().registered_shortcuts(),
            (std::vector<Shortcut>{control_shift_o, super_k}));

  // The look() lets the main thread handle the key before the state is asked for.
  const auto press = [&](const Shortcut& shortcut, bool pressed = true) {
    app.platform().press_shortcut(shortcut, pressed);
    look();
    return ask("overlay_state");
  };
  EXPECT_EQ(press(control_shift_o), R"({"editing":false,"shown":true})");
  // Letting the key go changes nothing; otherwise one press and release would toggle twice.
  EXPECT_EQ(press(control_shift_o, false), R"({"editing":false,"shown":true})");
  EXPECT_EQ(press(control_shift_o), R"({"editing":false,"shown":false})");
  // The edit shortcut also brings up a hidden window, while its second press ends only the
  // editing.
  EXPECT_EQ(press(super_k), R"({"editing":true,"shown":true})");
  EXPECT_TRUE(look().shown.focused);
  EXPECT_EQ(press(super_k), R"({"editing":false,"shown":true})");

  // Empty texts take both shortcuts away, so the press at the end leaves the state as it was.
  EXPECT_EQ(ask("overlay_shortcuts", R"({"toggle":"","edit":""})"), R"({"failed":[]})");
  look();
  EXPECT_TRUE(app.platform().registered_shortcuts().empty());
  EXPECT_EQ(press(control_shift_o), R"({"editing":false,"shown":true})");
}

TEST_F(GameOverlay, ShortcutsThatCannotBeUsedAreNamedRefusalsFirst) {
  // With this shortcut held, the desktop refuses Option+F1. Such refusals are listed before texts
  // that cannot be read, whichever field they belong to: a bad toggle with a held edit gives edit,
  // then toggle.
  app.platform().hold_shortcut({Shortcut::alt, 0xffbe});
  // That is 8 + 53 + 1 = 62 characters. Spaces are otherwise allowed, so it is the length that
  // makes this one fail.
  const std::string too_long = "Control+" + std::string(53, ' ') + "A";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"toggle":"Ctrl+Shift+O","edit":"ctrl+shift+o"})", R"({"failed":[]})"},
      {R"({"toggle":"Option+F1","edit":"Ctrl+E"})", R"({"failed":["toggle"]})"},
      {R"({"toggle":"Ctrl+Nokey","edit":"Option+F1"})", R"({"failed":["edit","toggle"]})"},
      {R"({"toggle":"Option+F1","edit":"Ctrl++"})", R"({"failed":["toggle","edit"]})"},
      {R"({"toggle":"Ctrl+A","edit":")" + too_long + R"("})", R"({"failed":["edit"]})"},
      {R"({"toggle":7})", R"({"failed":[]})"},
  };
  for (const auto& [params, failed] : cases) {
    EXPECT_EQ(ask("overlay_shortcuts", params), failed) << params;
  }
  look();
  // Each request replaces the shortcuts of the one before. The last names none that is usable,
  // since 7 is not a text, so none remain.
  EXPECT_EQ(app.platform().registered_shortcuts(), std::vector<Shortcut>{});
}

TEST_F(GameOverlay, CoversTheMonitorOfTheMainWindow) {
  must(app.platform().call([&] {
    // The left edge at 2000 lies on the monitor that spans 1920 to 4480, so the overlay must take
    // that monitor's whole area.
    app.shell().windows.find("main")->move(2000, 100);
    return Status();
  }));
  ask("overlay_show", R"({"shown":true})");
  const Seen seen = look();
  EXPECT_EQ(seen.geometry, (platform::Geometry{1920, 0, 2560, 1440}));
  EXPECT_EQ(seen.options.min_size.width, 2560);
  EXPECT_EQ(seen.options.min_size.height, 1440);
}

TEST_F(GameOverlay, ADesktopThatClosesItOnlyHidesIt) {
  ask("overlay_edit", R"({"editing":true})");
  // Plays the desktop closing the overlay on its own. The window object has to survive this,
  // hidden and with editing ended.
  must(app.platform().call([&] {
    dynamic_cast<platform::HeadlessWindow&>(*app.shell().windows.find(native::OverlayWindow::label))
        .ask_to_close();
    return Status();
  }));
  EXPECT_EQ(ask("overlay_state"), R"({"editing":false,"shown":false})");
  const Seen seen = look();
  EXPECT_TRUE(seen.exists);
  EXPECT_FALSE(seen.shown.visible);
}

}  // namespace
}  // namespace corvane::application
