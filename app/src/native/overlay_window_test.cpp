/*
 * Checks that parse_overlay_shortcut reads loosely written shortcuts, by comparing the normal text
 * of each result with the expected one.
 */
#include "native/overlay_window.h"

#include <gtest/gtest.h>

namespace corvane::native {
namespace {

TEST(OverlayShortcut, UnderstandsTheUsersWaysOfWritingIt) {
  // "Control+" is 8 bytes, so with 51 spaces and "A" the text has 60 and is read; with 52 it has
  // 61 and is refused.
  const std::pair<std::string, std::string_view> cases[] = {
      {"  ctrl + shift + o ", "Control+Shift+O"},
      {"cmd+k", "Super+K"},
      {"Option+F1", "Alt+F1"},
      {"MOD+meta+command+e", "Control+Super+E"},
      {"control+alt+delete", "Control+Alt+Delete"},
      {"Ctrl+Shift+O" + std::string(48, ' '), "Control+Shift+O"},
      {"Control+" + std::string(51, ' ') + "A", "Control+A"},
      {"Control+" + std::string(52, ' ') + "A", ""},
      {"   ", ""},
      {"ctrl+shift", ""},
      {"ctrl+nokey", ""},
      {"hyper+o", ""},
  };
  for (const auto& [text, read] : cases) {
    const auto shortcut = parse_overlay_shortcut(text);
    // An empty expected text stands for no shortcut at all.
    EXPECT_EQ(shortcut ? platform::shortcut_text(*shortcut) : "", read) << text;
  }
}

}  // namespace
}  // namespace corvane::native
