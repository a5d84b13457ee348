/*
 * Lists the three subcommands with their usage text and handlers, and passes them with the
 * arguments to the shared run_program, whose result is the exit code.
 */
#include "commands.h"

namespace corvane::endurance {
namespace {

const std::vector<devtools::Command> commands = {
    {"race", "[--hours 24] [--work DIR] [--devtools PROGRAM]", run_long_race},
    {"kills", "[--count 100] [--seed N] [--work DIR] [--devtools PROGRAM]", run_kills},
    {"fuzz-seeds", "--data-dir DIR --out DIR [--captures DIR]", write_fuzz_seeds},
};

}  // namespace
}  // namespace corvane::endurance

int main(int argc, char** argv) {
  return corvane::devtools::run_program(corvane::endurance::commands, argc, argv,
                                        "corvane-endurance");
}
