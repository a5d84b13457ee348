#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/numbers.h"
#include "base/result.h"

namespace corvane::devtools {

// The words after a command's name: `--name value` pairs, and the rest in their order.
class Arguments {
 public:
  // Fails on an option that lacks its value or that `usage` does not mention.
  static Result<Arguments> parse(std::span<char* const> words, std::string_view usage);

  const std::vector<std::string>& positional() const { return positional_; }

  // `name` includes its dashes.
  std::optional<std::string> option(std::string_view name) const;

  // An option as a number. Without a fallback the option is required.
  template <typename Number>
  Result<Number> number(std::string_view name, std::optional<Number> fallback = {}) const {
    const auto text = option(name);
    const auto value = text ? parse_number<Number>(*text) : fallback;
    if (!value) {
      return fail("{} needs a number", name);
    }
    return *value;
  }

 private:
  std::vector<std::string> positional_;
  std::vector<std::pair<std::string, std::string>> options_;
};

// A row of a program's table of commands.
struct Command {
  std::string_view name;
  std::string_view usage;
  Status (*run)(const Arguments&);
};

// The whole of a program's main(): runs the command that the first word names with the words after
// it, or prints the usage of every command. What fails is printed to the standard error stream, and
// makes the exit status 1.
int run_program(std::span<const Command> commands, int argc, char** argv, std::string_view program);

}  // namespace corvane::devtools
