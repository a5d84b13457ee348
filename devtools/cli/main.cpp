#include <cstdio>

#include "commands.h"

namespace corvane::devtools {
namespace {

struct Command {
  std::string_view name;
  std::string_view usage;
  Status (*run)(const Arguments&);
};

const std::vector<Command> commands = {
    {"bridge", "[--port 37840] [--data-dir DIR] [--gt7-ports RECEIVE,SEND]", run_bridge},
    {"gen-registry", "[--out FILE]", gen_registry},
    {"seed", "--data-dir DIR --sessions N --laps N [--game ID]", seed},
    {"send", "CAPTURE|gt7|f1 --port N [--speed X] [--laps N]", send},
    {"speech-model", "--out FILE", speech_model},
};

Status run(std::span<char* const> words) {
  for (const Command& command : commands) {
    if (!words.empty() && command.name == words.front()) {
      return command.run(TRY(Arguments::parse(words.subspan(1), command.usage)));
    }
  }
  std::string usage = "usage:";
  for (const Command& command : commands) {
    usage += fmt::format("\n  corvane-devtools {} {}", command.name, command.usage);
  }
  return fail(usage);
}

}  // namespace
}  // namespace corvane::devtools

int main(int argc, char** argv) {
  const corvane::Status status = corvane::devtools::run({argv + 1, argv + argc});
  if (!status) {
    fmt::print(stderr, "{}\n", status.error());
  }
  return status ? 0 : 1;
}
