/*
 * Turns a command line into one command's run and an exit code: the first word picks the command,
 * the rest is parsed against that command's usage text, and failures travel back as a Status to be
 * printed.
 */
#include "arguments.h"

#include <cstdio>
#include <exception>

namespace corvane::devtools {

Result<Arguments> Arguments::parse(std::span<char* const> words, std::string_view usage) {
  Arguments arguments;
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string word = words[i];
    // The usage text doubles as the list of options: `--out` passes only if `--out `, space
    // included, occurs in it.
    if (!word.starts_with("--")) {
      arguments.positional_.push_back(word);
    } else if (usage.find(word + " ") == std::string_view::npos) {
      return fail("unknown option {}", word);
    } else if (++i < words.size()) {
      // The next word is the value whatever it looks like: `--a --b` gives `--a` the value `--b`.
      arguments.options_.emplace_back(word, words[i]);
    } else {
      return fail("{} needs a value", word);
    }
  }
  return arguments;
}

std::optional<std::string> Arguments::option(std::string_view name) const {
  // Of a repeated option, the first value wins.
  for (const auto& [given, value] : options_) {
    if (given == name) {
      return value;
    }
  }
  return std::nullopt;
}

namespace {

Status run_command(std::span<const Command> commands, std::span<char* const> words,
                   std::string_view program) {
  for (const Command& command : commands) {
    if (!words.empty() && command.name == words.front()) {
      return command.run(TRY(Arguments::parse(words.subspan(1), command.usage)));
    }
  }
  // Reached without words or with an unknown command; both count as failures.
  std::string usage = "usage:";
  for (const Command& command : commands) {
    usage += fmt::format("\n  {} {} {}", program, command.name, command.usage);
  }
  return fail(usage);
}

}  // namespace

int run_program(std::span<const Command> commands, int argc, char** argv,
                std::string_view program) {
  Status status;
  try {
    status = run_command(commands, {argv + 1, argv + argc}, program);
  } catch (const std::exception& error) {
    // A start that the system refused, such as a thread for the engine.
    status = fail(error.what());
  }
  if (!status) {
    // Flushed first, so that the command's buffered output precedes the error.
    std::fflush(stdout);
    fmt::print(stderr, "{}\n", status.error());
  }
  return status ? 0 : 1;
}

}  // namespace corvane::devtools
