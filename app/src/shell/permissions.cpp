/*
 * Decides whether a page's command may run, using only its arguments and a table compiled into the
 * program. A command without the built-in prefix needs only to come from the app's own page. A
 * prefixed one must also come from a program window and be listed in the table under its group.
 * Whatever fails these tests gets the same refusal, which names the command but not the reason.
 */
#include "shell/permissions.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "shell/windows.h"

namespace corvane::shell {
namespace {

constexpr std::string_view built_in_prefix = "plugin:";

struct Group {
  std::string_view name;
  std::string_view commands;
};

// Adjacent literals are joined as they stand, so each line but a group's last must end in a space.
// Without it two names would run together and neither would be granted.
constexpr auto granted = std::to_array<Group>({
    {"app",
     "version name shell_version identifier bundle_type register_listener remove_listener "
     "supports_multiple_windows"},
    {"event", "listen unlisten emit emit_to"},
    {"image", "new from_bytes from_path rgba size"},
    {"menu",
     "new append prepend insert remove remove_at items get popup create_default set_as_app_menu "
     "set_as_window_menu text set_text is_enabled set_enabled set_accelerator "
     "set_as_windows_menu_for_nsapp set_as_help_menu_for_nsapp is_checked set_checked set_icon"},
    {"path", "resolve_directory resolve normalize join dirname extname basename is_absolute"},
    {"resources", "close"},
    {"tray",
     "new get_by_id remove_by_id set_icon set_menu set_tooltip set_title set_visible "
     "set_temp_dir_path set_icon_as_template set_icon_with_as_template "
     "set_show_menu_on_left_click"},
    {"webview", "get_all_webviews webview_position webview_size internal_toggle_devtools"},
    {"window",
     "get_all_windows scale_factor inner_position outer_position inner_size outer_size "
     "is_fullscreen is_minimized is_maximized is_focused is_decorated is_resizable is_maximizable "
     "is_minimizable is_closable is_visible is_enabled title current_monitor primary_monitor "
     "monitor_from_point available_monitors cursor_position theme is_always_on_top activity_name "
     "scene_identifier internal_toggle_maximize"},
});

// The caller must have tested the prefix, which is cut off here by length alone.
// "plugin:window|title" gives "window" and "title" and is granted; "plugin:window" has one part
// and "plugin:window|title|x" three, so both are refused.
bool is_granted(std::string_view identifier) {
  const auto parts = split(identifier.substr(built_in_prefix.size()), '|');
  const auto group = std::ranges::find(granted, parts.front(), &Group::name);
  return parts.size() == 2 && group != granted.end() &&
         std::ranges::count(split(group->commands, ' '), parts.back()) > 0;
}

// Exactly "main": the development bridge's "main#1" is no window of the program.
bool is_program_window(std::string_view label) {
  return label == main_label || label.starts_with("overlay-") || label.starts_with("pane-");
}

}  // namespace

Status check_permission(std::string_view command, std::string_view window, bool from_own_page) {
  const bool built_in = command.starts_with(built_in_prefix);
  // The prefix test has to stand before is_granted(), which relies on it.
  if (from_own_page && (!built_in || (is_program_window(window) && is_granted(command)))) {
    return {};
  }
  return fail("Command {} not allowed by ACL", command);
}

}  // namespace corvane::shell
