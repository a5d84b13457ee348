#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// The methods that cross the link, and those that stay refused meanwhile.
namespace corvane::remote {

// Sent to the followed driver's app, which takes exactly these from its engineers.
inline constexpr std::array<std::string_view, 35> forwarded_methods = {
    "engine_command",
    "load_document",
    "save_document",
    "version_list",
    "version_load",
    "list_sessions",
    "query_sessions",
    "session_catalog",
    "session_metadata",
    "session_progress",
    "corner_progress",
    "list_laps",
    "lap_samples",
    "lap_trace",
    "lap_analyses",
    "session_stints",
    "session_report",
    "training_goals",
    "setup_library",
    "setup_comparison_sessions",
    "setup_compare",
    "multilap_compare",
    "multilap_laps",
    "multilap_channels",
    "session_setup",
    "training_goal_source",
    "export_session",
    "export_laps",
    "compare_laps",
    "reference_laps",
    "session_race_history",
    "track_json",
    "track_map",
    "remote_message",
    "remote_screen",
};

// The app's own data-changing methods, refused while the user follows a driver.
inline constexpr std::array<std::string_view, 20> not_while_following = {
    "setup_save",
    "version_save",
    "setup_update",
    "setup_delete",
    "setup_assign",
    "backup_export",
    "delete_session",
    "version_delete",
    "import_session",
    "backup_preview",
    "backup_restore",
    "backup_discard",
    "save_reference_lap",
    "rename_reference_lap",
    "delete_reference_lap",
    "training_goal_create",
    "training_goal_update",
    "training_goal_delete",
    "export_online_session",
    "update_session_metadata",
};

// The engine commands that an engineer may send to the driver's engine.
inline constexpr std::array<std::string_view, 10> engineer_commands = {
    "requestSnapshot", "setReference",  "setStoredReference", "setSectors",      "resetSession",
    "startRecording",  "stopRecording", "trackRename",        "trackSetSectors", "trackDuplicate",
};

template <size_t N>
bool listed(const std::array<std::string_view, N>& table, std::string_view method) {
  return std::ranges::find(table, method) != table.end();
}

}  // namespace corvane::remote
