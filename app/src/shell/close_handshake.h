#pragma once

#include <string>

#include "shell/shell.h"

namespace corvane::shell {

// Handles the user's wish to close a window, on the main thread and without waiting.
//
// No window closes before its page has saved. For the main window the engine first stores what was
// driven, and then the whole program ends. When either fails or stays silent, the window remains
// and is told so. During a data operation the wish is ignored.
void request_close(Shell& shell, const std::string& label);

}  // namespace corvane::shell
