/*
 * Grabs keys on the X root window and passes their presses and releases to one handler. add()
 * records a grab only once the X server has accepted it for each lock state, and the first success
 * installs filter() on the root window. filter() then matches raw X events against the same list
 * of grabs that add() and remove() edit. The filter stays until the destructor, even when the list
 * has become empty.
 */
#include "platform/gtk/global_shortcuts.h"

#include <algorithm>
#include <array>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
// Xlib's name for its own result type would hide ours.
#undef Status

#include "base/thread.h"

namespace corvane::platform::gtk {
namespace {

// Caps Lock and Num Lock.
constexpr auto lock_states = std::to_array<unsigned>({0, LockMask, Mod2Mask, LockMask | Mod2Mask});
// The modifiers that count when an event is matched. Control+Shift is 4 | 1 = 5; with Caps Lock
// (2) and Num Lock (16) on, the event's state is 23, and 23 & 77 gives 5 again.
constexpr unsigned modifier_mask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;

// Shortcut modifiers go to Xlib and are compared with event states untranslated, so the bits must
// agree.
static_assert(Shortcut::shift == ShiftMask && Shortcut::control == ControlMask &&
              Shortcut::alt == Mod1Mask && Shortcut::super == Mod4Mask);

// Null under Wayland or without a display, which add() reports as a failure.
GdkDisplay* x11_display() {
  GdkDisplay* const display = gdk_display_get_default();
  return display && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
}

}  // namespace

GlobalShortcuts::~GlobalShortcuts() {
  for (const Grab& grab : grabs_) {
    ungrab(grab);
  }
  if (filtering_) {
    // GDK finds the filter by function and data together, so both must equal those given in add().
    // Left installed, it would be called with a dangling `this`.
    gdk_window_remove_filter(gdk_get_default_root_window(), filter, this);
  }
}

Status GlobalShortcuts::add(const Shortcut& shortcut) {
  // Adding a shortcut that is already held succeeds without a second entry, so one remove() is
  // enough to release it.
  if (std::ranges::count(grabs_, shortcut, &Grab::shortcut) > 0) {
    return {};
  }
  GdkDisplay* const display = x11_display();
  if (!display) {
    return fail("this desktop has no global shortcuts");
  }
  Display* const x = GDK_DISPLAY_XDISPLAY(display);
  const Grab grab{shortcut, XKeysymToKeycode(x, shortcut.key)};
  if (grab.keycode == 0) {
    return fail("the keyboard has no key {}", shortcut_text(shortcut));
  }
  // XGrabKey reports a refusal asynchronously as an X error, which would by default end the
  // process. The trap catches it, and popping the trap waits for the server's verdict on all four
  // grabs.
  gdk_x11_display_error_trap_push(display);
  for (const unsigned locks : lock_states) {
    XGrabKey(x, static_cast<int>(grab.keycode), shortcut.modifiers | locks, DefaultRootWindow(x),
             False, GrabModeAsync, GrabModeAsync);
  }
  // The server answers a grab that another client holds with BadAccess.
  if (gdk_x11_display_error_trap_pop(display) != 0) {
    // The refusal may concern only some of the lock states, so the ones that were granted are
    // given back.
    ungrab(grab);
    return fail("another program uses {}", shortcut_text(shortcut));
  }
  grabs_.push_back(grab);
  if (!std::exchange(filtering_, true)) {
    gdk_window_add_filter(gdk_get_default_root_window(), filter, this);
  }
  return {};
}

void GlobalShortcuts::remove(const Shortcut& shortcut) {
  const auto found = std::ranges::find(grabs_, shortcut, &Grab::shortcut);
  if (found != grabs_.end()) {
    ungrab(*found);
    grabs_.erase(found);
  }
}

void GlobalShortcuts::ungrab(const Grab& grab) {
  GdkDisplay* const display = x11_display();
  Display* const x = GDK_DISPLAY_XDISPLAY(display);
  gdk_x11_display_error_trap_push(display);
  for (const unsigned locks : lock_states) {
    XUngrabKey(x, static_cast<int>(grab.keycode), grab.shortcut.modifiers | locks,
               DefaultRootWindow(x));
  }
  gdk_x11_display_error_trap_pop_ignored(display);
}

GdkFilterReturn GlobalShortcuts::filter(GdkXEvent* native, GdkEvent* /*event*/, void* self) {
  const auto& event = *static_cast<XEvent*>(native);
  if (event.type != KeyPress && event.type != KeyRelease) {
    return GDK_FILTER_CONTINUE;
  }
  const auto& shortcuts = *static_cast<GlobalShortcuts*>(self);
  const unsigned modifiers = event.xkey.state & modifier_mask;
  const auto found = std::ranges::find_if(shortcuts.grabs_, [&](const Grab& grab) {
    return grab.keycode == event.xkey.keycode && grab.shortcut.modifiers == modifiers;
  });
  if (found == shortcuts.grabs_.end()) {
    return GDK_FILTER_CONTINUE;
  }
  // The handler may change the grabs.
  const Shortcut pressed = found->shortcut;
  // The handler is copied, since it may replace itself through set_handler() while it runs.
  if (const Platform::ShortcutHandler handler = shortcuts.handler_) {
    run_guarded("shortcut handler", [&] { handler(pressed, event.type == KeyPress); });
  }
  // A grabbed key goes no further into GTK, even when no handler is set.
  return GDK_FILTER_REMOVE;
}

}  // namespace corvane::platform::gtk
