#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "bridge/method.h"
#include "platform/shortcut.h"
#include "shell/shell.h"

namespace corvane::native {

struct OverlayWindowState {
  bool editing = false;
  bool shown = false;
};
JSON_RECORD(OverlayWindowState, (editing, shown))

// The game overlay: one window over the game, on the monitor of the main window, showing the
// page's overlay screen. It lets the mouse through to the game except in edit mode, which ends by
// itself after `edit_limit`. Two global shortcuts toggle it and its edit mode.
//
// The state may change on any thread; the window follows it on the main thread, where it is built
// the first time it is wanted and then only shown and hidden. Every change sends the event
// {t: "overlay", d: state} to each subscribed window.
class OverlayWindow {
 public:
  static constexpr std::string_view label = "overlay-game";
  static constexpr Milliseconds edit_limit{600'000};

  // `shell` must outlive it. Install on_shortcut() as the platform's shortcut handler.
  explicit OverlayWindow(shell::Shell& shell) : shell_(shell) {}

  // The rows of overlay_show {shown}, overlay_edit {editing} and overlay_state, which answer the
  // state, and overlay_shortcuts {toggle, edit}, which replaces both shortcuts and answers
  // {failed: the names of those that could not be used}. Not for the main thread.
  static const bridge::MethodGroup methods;
  struct Answers;

  // Hiding also ends edit mode; editing also shows the window.
  void set_shown(bool on);
  void set_editing(bool on);
  OverlayWindowState state() const;

  // Presses of the registered shortcuts toggle; releases are ignored.
  void on_shortcut(const platform::Shortcut& shortcut, bool pressed);

 private:
  struct Shortcuts {
    std::optional<platform::Shortcut> toggle;
    std::optional<platform::Shortcut> edit;
  };

  void apply_state();
  void follow_state();
  platform::Window* build_window();
  void end_edit_by_limit(uint64_t generation);
  json::Raw replace_shortcuts(const std::string& toggle, const std::string& edit);
  std::optional<platform::Shortcut> register_shortcut(std::string_view text);

  shell::Shell& shell_;
  mutable std::mutex mutex_;
  OverlayWindowState state_;
  // Counts the entries into edit mode, so that only the newest one's limit ends it.
  uint64_t edit_generation_ = 0;
  Shortcuts shortcuts_;
};

// A user's shortcut text, such as "ctrl + shift + o" or "Option+F1": trimmed, at most
// `max_shortcut_bytes`, with common names of the modifiers understood.
inline constexpr size_t max_shortcut_bytes = 60;
std::optional<platform::Shortcut> parse_overlay_shortcut(std::string_view text);

}  // namespace corvane::native
