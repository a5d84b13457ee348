#pragma once

#include <vector>

#include <gdk/gdk.h>

#include "platform/platform.h"

namespace corvane::platform::gtk {

// Global shortcuts as passive key grabs on the X root window. A grab is taken once for each state
// of Caps Lock and Num Lock, so that either lock leaves the shortcut working. Other desktops have
// none: registering fails there. Main thread only.
class GlobalShortcuts {
 public:
  GlobalShortcuts() = default;
  GlobalShortcuts(const GlobalShortcuts&) = delete;
  GlobalShortcuts& operator=(const GlobalShortcuts&) = delete;
  ~GlobalShortcuts();

  void set_handler(Platform::ShortcutHandler handler) { handler_ = std::move(handler); }
  Status add(const Shortcut& shortcut);
  void remove(const Shortcut& shortcut);

 private:
  struct Grab {
    Shortcut shortcut;
    unsigned keycode = 0;
  };

  static GdkFilterReturn filter(GdkXEvent* native, GdkEvent* event, void* self);
  void ungrab(const Grab& grab);

  Platform::ShortcutHandler handler_;
  std::vector<Grab> grabs_;
  bool filtering_ = false;
};

}  // namespace corvane::platform::gtk
