#pragma once

#include "arguments.h"

// The long runs of corvane-endurance. Each has a file of its own and a row in main.cpp.
namespace corvane::endurance {

using devtools::Arguments;

Status run_long_race(const Arguments& arguments);
Status run_kills(const Arguments& arguments);
Status write_fuzz_seeds(const Arguments& arguments);

}  // namespace corvane::endurance
