/*
 * Holds the table of commands and hands it to run_program, which picks the row that the first word
 * names.
 */
#include "commands.h"

namespace corvane::devtools {
namespace {

// Arguments::parse refuses an option that the usage does not mention, so each option that a
// command reads must stand in its row.
const std::vector<Command> commands = {
    {"bridge", "[--port 37840] [--data-dir DIR] [--gt7-ports RECEIVE,SEND]", run_bridge},
    {"gen-methods", "[--out FILE]", gen_methods},
    {"gen-registry", "[--out FILE] [--declarations FILE]", gen_registry},
    {"seed", "--data-dir DIR --sessions N --laps N [--game ID] [--days-ago N]", seed},
    {"send", "CAPTURE|gt7|f1 --port N [--speed X] [--laps N]", send},
    {"speech-model", "--out FILE", speech_model},
};

}  // namespace
}  // namespace corvane::devtools

int main(int argc, char** argv) {
  return corvane::devtools::run_program(corvane::devtools::commands, argc, argv,
                                        "corvane-devtools");
}
