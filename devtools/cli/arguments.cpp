#include "arguments.h"

namespace corvane::devtools {

Result<Arguments> Arguments::parse(std::span<char* const> words, std::string_view usage) {
  Arguments arguments;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string word = words[i];
    if (!word.starts_with("--")) {
      arguments.positional_.push_back(word);
    } else if (usage.find(word + " ") == std::string_view::npos) {
      return fail("unknown option {}", word);
    } else if (++i < words.size()) {
      arguments.options_.emplace_back(word, words[i]);
    } else {
      return fail("{} needs a value", word);
    }
  }
  return arguments;
}

std::optional<std::string> Arguments::option(std::string_view name) const {
  for (const auto& [given, value] : options_) {
    if (given == name) {
      return value;
    }
  }
  return std::nullopt;
}

}  // namespace corvane::devtools
