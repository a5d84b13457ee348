/*
 * Holds a constant table of requests that another tier takes on, with no functions of its own. A
 * row names the request and its tier, then says what happens while following a driver (local,
 * forwarded or refused) and what an overlay page gets (denied, ignored or read). An optional last
 * field adds limits, such as main_window_only for the updater requests that act rather than
 * report. An index built from such groups refuses a name that stands in two rows, and it compares
 * names with their case, so List_sessions does not find list_sessions.
 */
#include "bridge/method.h"

namespace corvane::bridge {
namespace {

using enum WhileFollowing;
using enum ForOverlay;
using enum Tier;

// The shell's tiers answer these before a request reaches the bridge, each with its own code.
constexpr auto methods = std::to_array<Method>({
    {"flushed", shell, local, denied},
    {"frame_ack", shell, local, ignored},

    {"updater_status", updater, local, denied},
    {"updater_check", updater, local, denied, {.main_window_only = true}},
    {"updater_apply", updater, local, denied, {.main_window_only = true}},
    {"updater_restart", updater, local, denied, {.main_window_only = true}},

    {"backup_export", backup, refused, denied},
    {"backup_preview", backup, refused, denied},
    {"backup_restore", backup, refused, denied},
    {"backup_discard", backup, refused, denied},

    {"remote_status", remote, local, denied},
    {"remote_connect", remote, local, denied},
    {"remote_disconnect", remote, local, denied},
    {"remote_share_start", remote, local, denied},
    {"remote_share_stop", remote, local, denied},
    {"remote_sync_source", remote, local, denied},
    {"remote_driver_state", remote, local, denied},
    {"copy_synced_session", remote, local, denied},
    // Shown in the driver's windows; without a driver there is nobody to show them.
    {"remote_message", remote, forwarded, denied},
    {"remote_screen", remote, forwarded, denied},

    {"open_online", native, local, denied},
    {"open_support", native, local, denied},
    {"open_bug_report", native, local, denied},
    {"notify", native, local, denied},
    {"notify_permission", native, local, denied},
    {"keep_awake", native, local, denied},
    {"set_immersive", native, local, denied},
    {"ensure_local_network", native, local, denied},
    {"ensure_microphone", native, local, denied},
    {"open_mic_settings", native, local, denied},
    {"max_status", native, local, denied},
    {"max_prepare", native, local, denied},
    {"max_config", native, local, denied},
    {"max_audio", native, local, denied},
    {"pick_open_path", native, local, denied},
    {"open_recording", native, local, denied},
    {"read_text_file", native, local, denied},
    {"write_text_file", native, local, denied},
    {"save_text_file", native, local, denied},
    {"overlay_start", native, local, denied},
    {"overlay_stop", native, local, denied},
    {"overlay_status", native, local, denied},
    {"overlay_state", native, local, denied},
    {"overlay_show", native, local, denied},
    {"overlay_edit", native, local, denied},
    {"overlay_shortcuts", native, local, denied},
    {"open_window", native, local, denied},
    {"list_windows", native, local, denied},
    {"list_monitors", native, local, denied},
    {"set_fullscreen", native, local, denied},
    {"is_fullscreen", native, local, denied},

    {"discord_status", discord, local, denied},
    {"discord_enable", discord, local, denied},
    {"discord_volume", discord, local, denied},
    {"discord_forget", discord, local, denied},
    {"discord_save", discord, local, denied},
    {"discord_test", discord, local, denied},
    {"discord_open", discord, local, denied},

    // An overlay page may ask for it, but no tier answers it: the page hears it is unavailable.
    {"channels", none, local, read},
});

}  // namespace

// Gives the rows a name that code outside the unnamed namespace can use. The array has static
// storage, so the group may refer to it as long as the program runs. With constinit the build
// fails if the group would need code at startup, so static objects in other files can use it
// whatever the order of initialisation. A const at namespace scope stays private to its file
// unless an extern declaration comes first.
constinit const MethodGroup methods_before_the_bridge = methods;

}  // namespace corvane::bridge
