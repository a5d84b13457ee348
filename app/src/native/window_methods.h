#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "bridge/method.h"
#include "shell/shell.h"

namespace corvane::native {

// The pages that open_window opens in a window of their own; the page's copy is generated from it.
inline constexpr auto pane_pages = std::to_array<std::string_view>({
    "dashboard",
    "editor",
    "sessions",
    "analysis",
    "tools",
    "tracks",
    "engineer",
    "settings",
    "inspector",
});

// One monitor as list_monitors tells the page of it, in pixels of the device; the page's copy is
// generated from it.
struct MonitorEntry {
  size_t index = 0;
  std::string name;
  int width = 0;
  int height = 0;
  bool primary = false;
};
JSON_RECORD(MonitorEntry, (index, name, width, height, primary))

// The rows of open_window, list_windows, list_monitors, set_fullscreen and is_fullscreen, asked by
// the page of the calling window. They wait for the main thread.
extern const bridge::MethodGroup window_methods;

}  // namespace corvane::native
