#pragma once

#include "bridge/method.h"

namespace corvane::application {

// Every row of the program: the bridge's, the engineer link's, the overlay server's and those of
// the shell's own tiers, indexed once. A name in two rows, or a row without an answer, stops the
// program on first use, which the shell makes at its start.
const bridge::MethodIndex& program_methods();

}  // namespace corvane::application
