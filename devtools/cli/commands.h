#pragma once

#include "arguments.h"

// The commands of corvane-devtools. Each has a file of its own and a row in main.cpp.
namespace corvane::devtools {

Status run_bridge(const Arguments& arguments);
Status gen_methods(const Arguments& arguments);
Status gen_registry(const Arguments& arguments);
Status seed(const Arguments& arguments);
Status send(const Arguments& arguments);
Status speech_model(const Arguments& arguments);

}  // namespace corvane::devtools
