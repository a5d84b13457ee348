#pragma once

#include <string_view>

#include "bridge/outcome.h"
#include "shell/shell.h"

namespace corvane::native {

// open_window, list_windows, list_monitors, set_fullscreen and is_fullscreen, asked by the page of
// the window `caller`. They wait for the main thread.
bridge::MethodOutcome handle_window_request(shell::Shell& shell, std::string_view caller,
                                            std::string_view method, const json::Value& params);

}  // namespace corvane::native
