#include "platform/gtk/app_window.h"

#include "platform/gtk/monitors.h"

namespace corvane::platform::gtk {
namespace {

// The window's own background shows for a moment before the webview's does.
void paint_dark(GtkWidget* widget) {
  const Ref<GtkCssProvider> style(gtk_css_provider_new());
  gtk_css_provider_load_from_data(style.get(), "window { background: #050608; }", -1, nullptr);
  gtk_style_context_add_provider(gtk_widget_get_style_context(widget),
                                 GTK_STYLE_PROVIDER(style.get()),
                                 GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
}

}  // namespace

AppWindow::AppWindow(Platform& platform, WebContext& context, const WindowOptions& options,
                     const WindowEvents& events)
    : page_(platform, context, options, events),
      window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))),
      restored_{.width = options.size.width, .height = options.size.height} {
  gtk_window_set_title(window_, options.title.c_str());
  paint_dark(GTK_WIDGET(window_));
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

  connect(window_, "delete-event", [events, label = options.label](GdkEvent*) -> gboolean {
    events.close_requested(label);
    return GDK_EVENT_STOP;
  });
}

AppWindow::~AppWindow() {
  gtk_widget_destroy(GTK_WIDGET(window_));
}

void AppWindow::track_geometry() {
  connect(window_, "configure-event", [this](GdkEvent*) -> gboolean {
    if (!fullscreen_ && !gtk_window_is_maximized(window_)) {
      gtk_window_get_position(window_, &restored_.x, &restored_.y);
      gtk_window_get_size(window_, &restored_.width, &restored_.height);
    }
    return GDK_EVENT_PROPAGATE;
  });
  connect(window_, "window-state-event", [this](GdkEventWindowState* event) -> gboolean {
    if (event->changed_mask & GDK_WINDOW_STATE_FULLSCREEN) {
      fullscreen_ = (event->new_window_state & GDK_WINDOW_STATE_FULLSCREEN) != 0;
    }
    return GDK_EVENT_PROPAGATE;
  });
}

void AppWindow::present() {
  gtk_window_present(window_);
  gtk_widget_grab_focus(page_.widget());
}

Geometry AppWindow::geometry() const {
  Geometry geometry = restored_;
  geometry.maximized = gtk_window_is_maximized(window_);
  return geometry;
}

void AppWindow::set_geometry(const Geometry& geometry) {
  restored_ = geometry;
  gtk_window_unmaximize(window_);
  gtk_window_move(window_, geometry.x, geometry.y);
  gtk_window_resize(window_, geometry.width, geometry.height);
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
  fullscreen_ = fullscreen;
  (fullscreen ? gtk_window_fullscreen : gtk_window_unfullscreen)(window_);
}

std::optional<Monitor> AppWindow::monitor() const {
  GdkWindow* const surface = gtk_widget_get_window(GTK_WIDGET(window_));
  GdkMonitor* const monitor =
      surface ? gdk_display_get_monitor_at_window(gdk_display_get_default(), surface) : nullptr;
  return monitor ? std::optional(describe_monitor(monitor)) : std::nullopt;
}

}  // namespace corvane::platform::gtk
