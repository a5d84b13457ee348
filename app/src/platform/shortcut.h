#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace corvane::platform {

// One key with its modifiers, pressed anywhere on the desktop. The values are those of the X
// protocol, so the desktop side needs no table of its own.
struct Shortcut {
  static constexpr uint32_t shift = 1 << 0;
  static constexpr uint32_t control = 1 << 2;
  static constexpr uint32_t alt = 1 << 3;
  static constexpr uint32_t super = 1 << 6;

  uint32_t modifiers = 0;
  // The key's symbol, lower case for letters.
  uint32_t key = 0;

  bool operator==(const Shortcut&) const = default;
};

// Reads "Control+Shift+O": modifiers named Control, Shift, Alt and Super, then exactly one key: a
// letter, a digit, F1 to F24, or one of Space, Enter, Tab, Escape, Backspace, Delete, Insert, Home,
// End, PageUp, PageDown, Up, Down, Left and Right. Names are matched without regard to case, and
// nothing else is accepted.
std::optional<Shortcut> parse_shortcut(std::string_view text);

// The same form, with the modifiers in a fixed order: "Control+Shift+O".
std::string shortcut_text(const Shortcut& shortcut);

}  // namespace corvane::platform
