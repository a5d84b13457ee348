/*
 * Answers the page's requests to open pane windows, to list windows and monitors, and to enter or
 * leave full screen. The table at the end names a handler for each method, and on_main_thread runs
 * it on the platform's main thread with a Request made from the call. Handlers find windows by
 * label: a pane's label is a prefix and its page name, which is also how the list of open panes is
 * read back.
 */
#include "native/window_methods.h"

#include <algorithm>
#include <array>

#include "bridge/params.h"
#include "logging/log.h"
#include "native/desktop_methods.h"

namespace corvane::native {
namespace {

using bridge::Reply;
using platform::Monitor;
using platform::Window;

constexpr logging::Target logger("corvane_app_lib::native");

constexpr std::string_view pane_prefix = "pane-";
constexpr size_t max_title_chars = 60;
// Far enough inside a monitor for the desktop to count the window as being on it.
constexpr int monitor_inset = 40;

// Holds references and a view only, so it must not outlive the call it was made from.
struct Request {
  shell::Shell& shell;
  std::string_view caller;
  const json::Value& params;

  Result<Window*> window(std::string_view label) const {
    Window* const found = shell.windows.find(label);
    if (!found) {
      return fail("no window");
    }
    return found;
  }
};

Result<Window*> build_pane_window(const Request& request, const std::string& label,
                                  const std::string& page) {
  const std::string title = param_text(request.params, "title", max_title_chars);
  // The page name is written as JSON, so the start script gets a quoted literal: for "editor" it
  // assigns "editor", quotes included.
  Window* const pane = TRY(request.shell.windows.create({
      .label = label,
      .title = title.empty() ? "Corvane" : title,
      .size = {1280, 800},
      .min_size = {420, 320},
      .start_script = fmt::format("window.__CORVANE_WINDOW__ = {};", json::write(page)),
  }));
  logger.info("pit wall: {} opened", label);
  return pane;
}

Reply open_pane_window(const Request& request) {
  const std::string page = bridge::string_param(request.params, "page");
  // Must come before the label is made: only names listed in pane_pages may reach the label and
  // the start script.
  if (std::ranges::count(pane_pages, page) == 0) {
    return fail("unknown page");
  }
  const std::string label = std::string(pane_prefix) + page;
  // A page that already has its window gets no second one; the window is brought forward and the
  // request's title is not read.
  Window* const existing = request.shell.windows.find(label);
  const Result<Window*> pane = existing ? existing : build_pane_window(request, label, page);
  if (!pane) {
    logger.warn("pit wall: {} could not open: {}", label, pane.error());
    return fail(pane.error());
  }
  (*pane)->present();
  return bridge::null_reply();
}

Reply list_windows(const Request& request) {
  std::vector<std::string> pages;
  for (const std::string& label : request.shell.windows.labels()) {
    if (label.starts_with(pane_prefix)) {
      pages.push_back(label.substr(pane_prefix.size()));
    }
  }
  return bridge::reply(pages);
}

Reply list_monitors(const Request& request) {
  // The window itself is not used; without a main window the request fails here.
  TRY(request.window(shell::main_label));
  std::vector<MonitorEntry> entries;
  for (const Monitor& monitor : request.shell.platform.monitors()) {
    // The size is read before the entry is added, so the first monitor has index 0 and, if
    // nameless, "Display 1". An area 1920 wide at scale 2 is told as 3840.
    entries.push_back({
        .index = entries.size(),
        .name = monitor.name.empty() ? fmt::format("Display {}", entries.size() + 1) : monitor.name,
        .width = monitor.area.width * monitor.scale,
        .height = monitor.area.height * monitor.scale,
        .primary = monitor.primary,
    });
  }
  return bridge::reply(entries);
}

// The index counts in the platform's order, as list_monitors gives it. If it is missing, not a
// whole number or past the end, the window's own monitor is taken, which may be none.
std::optional<Monitor> target_monitor(const Request& request, const Window& window) {
  const std::vector<Monitor> monitors = request.shell.platform.monitors();
  const auto index = request.params["monitor"].as_uint64();
  return index && *index < monitors.size() ? monitors[*index] : window.monitor();
}

// Only the main window can choose its monitor or go borderless.
Reply set_fullscreen(const Request& request) {
  Window& window = *TRY(request.window(request.caller));
  const bool fullscreen = bridge::flag_param(request.params, "fullscreen");
  if (shell::is_main_window(request.caller)) {
    const std::optional<Monitor> target = target_monitor(request, window);
    if (!fullscreen) {
      // Does not return: the ordinary full screen below is ended as well.
      request.shell.windows.leave_borderless();
    } else if (target && bridge::flag_param(request.params, "borderless")) {
      // Borderless takes the place of ordinary full screen, so the call below must not follow.
      // With no target monitor, a borderless request becomes ordinary full screen.
      request.shell.windows.enter_borderless(*target);
      return bridge::null_reply();
    } else if (target) {
      // Full screen fills the monitor the window is on, so the window moves there first: for a
      // monitor at 1920, 0 it goes to 1960, 40.
      window.move(target->area.x + monitor_inset, target->area.y + monitor_inset);
    }
  }
  window.set_fullscreen(fullscreen);
  return bridge::null_reply();
}

Reply is_fullscreen(const Request& request) {
  // Borderless is known to the window list and not to the window, so both are asked.
  const bool borderless =
      shell::is_main_window(request.caller) && request.shell.windows.is_borderless();
  return bridge::reply(TRY(request.window(request.caller))->is_fullscreen() || borderless);
}

// Each waits for the main thread.
template <Reply (*answer)(const Request& request)>
Reply on_main_thread(shell::Shell& shell, const bridge::WindowCall& call) {
  // Capturing by reference holds because this call does not return before the answer is there.
  return shell.platform.call([&] { return answer({shell, call.window, call.params}); });
}

using enum bridge::WhileFollowing;
using enum bridge::ForOverlay;
using bridge::Tier::native;

constexpr auto rows = std::to_array<bridge::HostMethod<shell::Shell>>({
    {"open_window", on_main_thread<open_pane_window>, native, local, denied},
    {"list_windows", on_main_thread<list_windows>, native, local, denied},
    {"list_monitors", on_main_thread<list_monitors>, native, local, denied},
    {"set_fullscreen", on_main_thread<set_fullscreen>, native, local, denied},
    {"is_fullscreen", on_main_thread<is_fullscreen>, native, local, denied},
});

}  // namespace

constinit const bridge::MethodGroup window_methods = rows;

}  // namespace corvane::native
