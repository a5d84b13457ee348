#include "platform/shortcut.h"

#include <gtest/gtest.h>

namespace corvane::platform {
namespace {

TEST(Shortcut, ReadsModifiersThenOneKnownKey) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"Control+Shift+O", "Control+Shift+O"},
      {"Shift+Control+o", "Control+Shift+O"},
      {"super+k", "Super+K"},
      {"Alt+F1", "Alt+F1"},
      {"Control+F24", "Control+F24"},
      {"Control+pageup", "Control+PageUp"},
      {"Alt+Space", "Alt+Space"},
      {"Control+7", "Control+7"},
      {"F12", "F12"},
      {"Control+F25", ""},
      {"Control+F0", ""},
      {"Control+F01", ""},
      {"Control+Shift", ""},
      {"Control+Ä", ""},
      {"Control+Hyper+O", ""},
      {"Control+", ""},
      {"+O", ""},
      {"Control+O+P", ""},
      {"Control + O", ""},
      {"", ""},
  };
  for (const auto& [text, read] : cases) {
    const auto shortcut = parse_shortcut(text);
    EXPECT_EQ(shortcut ? shortcut_text(*shortcut) : "", read) << text;
  }
}

TEST(Shortcut, UsesTheKeySymbolsOfTheDesktop) {
  EXPECT_EQ(parse_shortcut("Control+Shift+O"),
            (Shortcut{Shortcut::control | Shortcut::shift, 'o'}));
  EXPECT_EQ(parse_shortcut("Alt+F1"), (Shortcut{Shortcut::alt, 0xffbe}));
  EXPECT_EQ(parse_shortcut("Super+Escape"), (Shortcut{Shortcut::super, 0xff1b}));
}

}  // namespace
}  // namespace corvane::platform
