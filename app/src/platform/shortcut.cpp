#include "platform/shortcut.h"

#include <array>
#include <cctype>

#include <fmt/format.h>

#include "base/text.h"

namespace corvane::platform {
namespace {

struct Name {
  std::string_view text;
  uint32_t value;
};

constexpr auto modifiers = std::to_array<Name>({
    {"Control", Shortcut::control},
    {"Shift", Shortcut::shift},
    {"Alt", Shortcut::alt},
    {"Super", Shortcut::super},
});

constexpr uint32_t first_function_key = 0xffbe;
constexpr int function_keys = 24;

constexpr auto named_keys = std::to_array<Name>({
    {"Space", 0x0020},
    {"Enter", 0xff0d},
    {"Tab", 0xff09},
    {"Escape", 0xff1b},
    {"Backspace", 0xff08},
    {"Delete", 0xffff},
    {"Insert", 0xff63},
    {"Home", 0xff50},
    {"End", 0xff57},
    {"PageUp", 0xff55},
    {"PageDown", 0xff56},
    {"Up", 0xff52},
    {"Down", 0xff54},
    {"Left", 0xff51},
    {"Right", 0xff53},
});

// `lower` is lower case.
std::optional<uint32_t> find(const auto& table, std::string_view lower) {
  for (const Name& name : table) {
    if (to_ascii_lower(name.text) == lower) {
      return name.value;
    }
  }
  return std::nullopt;
}

std::optional<uint32_t> parse_key(std::string_view lower) {
  if (lower.size() == 1 &&
      ((lower[0] >= 'a' && lower[0] <= 'z') || (lower[0] >= '0' && lower[0] <= '9'))) {
    return static_cast<uint32_t>(lower[0]);
  }
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int number = 0;
    for (const char digit : lower.substr(1)) {
      if (digit < '0' || digit > '9') {
        return std::nullopt;
      }
      number = number * 10 + (digit - '0');
    }
    if (number >= 1 && number <= function_keys && lower[1] != '0') {
      return first_function_key + static_cast<uint32_t>(number - 1);
    }
    return std::nullopt;
  }
  return find(named_keys, lower);
}

std::string key_text(uint32_t key) {
  if (key < 0x80) {
    if (key != ' ') {
      return std::string(1, static_cast<char>(std::toupper(static_cast<int>(key))));
    }
  }
  if (key >= first_function_key && key < first_function_key + function_keys) {
    return fmt::format("F{}", key - first_function_key + 1);
  }
  for (const Name& name : named_keys) {
    if (name.value == key) {
      return std::string(name.text);
    }
  }
  return fmt::format("{:#x}", key);
}

}  // namespace

std::optional<Shortcut> parse_shortcut(std::string_view text) {
  const std::vector<std::string_view> pieces = split(text, '+');
  Shortcut shortcut;
  for (size_t i = 0; i + 1 < pieces.size(); ++i) {
    const auto modifier = find(modifiers, to_ascii_lower(pieces[i]));
    if (!modifier) {
      return std::nullopt;
    }
    shortcut.modifiers |= *modifier;
  }
  const auto key = parse_key(to_ascii_lower(pieces.back()));
  if (!key) {
    return std::nullopt;
  }
  shortcut.key = *key;
  return shortcut;
}

std::string shortcut_text(const Shortcut& shortcut) {
  std::string text;
  for (const auto& [name, value] : modifiers) {
    if (shortcut.modifiers & value) {
      text += fmt::format("{}+", name);
    }
  }
  return text + key_text(shortcut.key);
}

}  // namespace corvane::platform
