/*
 * Wraps a page view in a top-level GTK window, either an ordinary one or a transparent overlay
 * that can let input through. Signal handlers keep the restored placement and the full screen flag
 * in step with what the desktop reports, and geometry() answers from that placement. Entering full
 * screen saves the placement and leaving puts it back. The overlay's wish for focus and its input
 * shape are remembered too, so that the map handler can carry them out once the window is on
 * screen.
 */
#include "platform/gtk/app_window.h"

#include <utility>

#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#undef Status

#include "platform/gtk/monitors.h"

namespace corvane::platform::gtk {
namespace {

// The window's own background shows for a moment before the webview's does.
void paint_background(GtkWidget* widget, const char* css) {
  const Ref<GtkCssProvider> style(gtk_css_provider_new());
  gtk_css_provider_load_from_data(style.get(), css, -1, nullptr);
  // The style context takes its own reference to the provider, and the style applies to this
  // widget alone, not to its children.
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                 GTK_STYLE_PROVIDER(style.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

AppWindow::AppWindow(Platform& platform, WebContext& context, const WindowOptions& options,
                     const WindowEvents& events)
    : page_(platform, context, options, events),
      window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      overlay_(options.overlay),
      restored_{.width = options.size.width, .height = options.size.height} {
  gtk_window_set_title(window_, options.title.c_str());
  if (overlay_) {
    make_overlay();
  } else {
    paint_background(GTK_WIDGET(window_), "window { background: #050608; }");
  }
  // The minimum is set on the page, and the window cannot become smaller than its content asks.
  gtk_widget_set_size_request(page_.widget(), options.min_size.width, options.min_size.height);
  gtk_container_add(GTK_CONTAINER(window_), page_.widget());
  gtk_widget_show(page_.widget());

  if (options.geometry) {
    set_geometry(*options.geometry);
  } else {
    gtk_window_set_default_size(window_, options.size.width, options.size.height);
    gtk_window_set_position(window_, GTK_WIN_POS_CENTER);
  }
  track_geometry();

  // The handler outlives the constructor's arguments, so it copies the events and the label.
  // Stopping the event keeps GTK from destroying the window, which is left to the destructor.
  connect(window_, "delete-event", [events, label = options.label](GdkEvent*) -> gboolean {
    events.close_requested(label);
    return GDK_EVENT_STOP;
  });
}

AppWindow::~AppWindow() {
  // Runs before the members are destroyed, so page_ still exists while GTK takes the window apart.
  gtk_widget_destroy(GTK_WIDGET(window_));
}

// Without a compositor the desktop has no alpha channel, and the window is opaque black.
void AppWindow::make_overlay() {
  GtkWidget* const widget = GTK_WIDGET(window_);
  // GTK wants the visual set before the window is realized, so this belongs in construction.
  if (GdkVisual* const visual = gdk_screen_get_rgba_visual(gtk_widget_get_screen(widget))) {
    gtk_widget_set_visual(widget, visual);
  }
  gtk_widget_set_app_paintable(widget, true);
  paint_background(widget, "window { background: transparent; }");
  gtk_window_set_decorated(window_, false);
  gtk_window_set_resizable(window_, false);
  gtk_window_set_keep_above(window_, true);
  gtk_window_set_skip_taskbar_hint(window_, true);
  gtk_window_set_skip_pager_hint(window_, true);
  // A window manager may drop an input shape that was set before the window was mapped.
  connect(window_, "map-event", [this](GdkEvent*) -> gboolean {
    apply_input_shape();
    if (wants_focus_) {
      take_focus();
    }
    return GDK_EVENT_PROPAGATE;
  });
}

// A window manager that keeps other programs from stealing the focus refuses the overlay's request
// while the game has it, although the driver asked for edit mode; so the overlay takes it.
void AppWindow::take_focus() {
  GdkWindow* const surface = gtk_widget_get_window(GTK_WIDGET(window_));
  // There is no surface before the window is realized, and the X11 call below has no meaning on
  // another backend.
  if (!surface || !GDK_IS_X11_WINDOW(surface)) {
    return;
  }
  GdkDisplay* const display = gdk_window_get_display(surface);
  // X answers with an error if the window is not viewable at that moment, and an untrapped X error
  // would end the program.
  gdk_x11_display_error_trap_push(display);
  XSetInputFocus(GDK_WINDOW_XDISPLAY(surface), GDK_WINDOW_XID(surface), RevertToParent,
                 gdk_x11_get_server_time(surface));
  gdk_x11_display_error_trap_pop_ignored(display);
}

void AppWindow::apply_input_shape() {
  GtkWidget* const widget = GTK_WIDGET(window_);
  // A null region and an empty one are opposites: null removes the shape, so the whole window
  // takes input, while the empty region leaves no spot that does, and clicks fall through to what
  // lies below.
  gtk_widget_input_shape_combine_region(widget, nullptr);
  if (pass_through_) {
    cairo_region_t* const nothing = cairo_region_create();
    gtk_widget_input_shape_combine_region(widget, nothing);
    cairo_region_destroy(nothing);
  }
}

void AppWindow::track_geometry() {
  connect(window_, "configure-event", [this](GdkEvent*) -> gboolean {
    // Maximized and full screen sizes are skipped, so restored_ keeps the placement to return to.
    if (!fullscreen_ && !gtk_window_is_maximized(window_)) {
      gtk_window_get_position(window_, &restored_.x, &restored_.y);
      gtk_window_get_size(window_, &restored_.width, &restored_.height);
    }
    return GDK_EVENT_PROPAGATE;
  });
  connect(window_, "window-state-event", [this](GdkEventWindowState* event) -> gboolean {
    if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) {
      fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
      // The desktop can end full screen by itself, without set_fullscreen(), and the placement
      // must come back then too.
      if (!fullscreen_) {
        put_back_after_fullscreen();
      }
    }
    return GDK_EVENT_PROPAGATE;
  });
}

void AppWindow::put_back_after_fullscreen() {
  if (before_fullscreen_) {
    // The value is moved out first because set_geometry() clears before_fullscreen_ at its start;
    // a reference into it would be read after the reset.
    set_geometry(*std::exchange(before_fullscreen_, std::nullopt));
  }
}

// With the time of the X server, so that the window manager sees a request newer than the last
// input to another window: the game overlay is asked for the focus while the game has it.
void AppWindow::present() {
  GtkWidget* const widget = GTK_WIDGET(window_);
  // Realizing creates the surface that the server time is read from, even if the window was never
  // shown.
  gtk_widget_realize(widget);
  GdkWindow* const surface = gtk_widget_get_window(widget);
  gtk_window_set_focus_on_map(window_, true);
  gtk_window_present_with_time(
      window_, GDK_IS_X11_WINDOW(surface) ? gdk_x11_get_server_time(surface) : GDK_CURRENT_TIME);
  gtk_widget_grab_focus(page_.widget());
  if (overlay_) {
    // If the window is not mapped yet, the map handler sees this flag and takes the focus then.
    wants_focus_ = true;
    if (gtk_widget_get_mapped(widget)) {
      take_focus();
    }
  }
}

void AppWindow::show() {
  // Cleared before showing, or the map handler would take the focus for an earlier present().
  wants_focus_ = false;
  gtk_window_set_focus_on_map(window_, false);
  gtk_widget_show(GTK_WIDGET(window_));
}

void AppWindow::hide() {
  wants_focus_ = false;
  gtk_widget_hide(GTK_WIDGET(window_));
}

void AppWindow::set_keep_above(bool above) {
  gtk_window_set_keep_above(window_, above);
}

void AppWindow::set_pass_through(bool pass_through) {
  // Kept as well as applied, because the map handler applies it again.
  pass_through_ = pass_through;
  apply_input_shape();
}

Geometry AppWindow::geometry() const {
  // A window maximized from 1280 by 800 still answers 1280 by 800, with the maximized flag set.
  Geometry geometry = restored_;
  geometry.maximized = gtk_window_is_maximized(window_);
  return geometry;
}

void AppWindow::set_geometry(const Geometry& geometry) {
  // A new placement replaces the one saved for the end of full screen, which would otherwise undo
  // it later.
  before_fullscreen_.reset();
  restored_ = geometry;
  gtk_window_unmaximize(window_);
  gtk_window_move(window_, geometry.x, geometry.y);
  gtk_window_resize(window_, geometry.width, geometry.height);
  // Maximizing comes last, so the desktop has the plain placement to go back to.
  if (geometry.maximized) {
    gtk_window_maximize(window_);
  }
}

void AppWindow::move(int x, int y) {
  gtk_window_move(window_, x, y);
}

void AppWindow::set_decorated(bool decorated) {
  gtk_window_set_decorated(window_, decorated);
}

void AppWindow::set_fullscreen(bool fullscreen) {
  GdkWindow* const surface = gtk_widget_get_window(GTK_WIDGET(window_));
  const bool shown_fullscreen =
      surface && (gdk_window_get_state(surface) & GDK_WINDOW_STATE_FULLSCREEN) != 0;
  // Saved only on a true entry: a repeated request, or one made while the desktop is still leaving
  // full screen, keeps the first placement. A move() just before does not spoil it, since
  // restored_ changes only when the configure event arrives.
  if (fullscreen && !fullscreen_ && !shown_fullscreen) {
    before_fullscreen_ = geometry();
  }
  // Set without waiting for the desktop, so is_fullscreen() answers the request at once; the state
  // event corrects it later if needed.
  fullscreen_ = fullscreen;
  (fullscreen ? gtk_window_fullscreen : gtk_window_unfullscreen)(window_);
  // Where the desktop shows no full screen, it will not say that it ended.
  if (!fullscreen && !shown_fullscreen) {
    put_back_after_fullscreen();
  }
}

std::optional<Monitor> AppWindow::monitor() const {
  GdkWindow* const surface = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* const monitor =
      surface ? gdk_display_get_monitor_at_window(gdk_display_get_default(), surface) : nullptr;
  return monitor ? std::optional(describe_monitor(monitor)) : std::nullopt;
}

}  // namespace corvane::platform::gtk
