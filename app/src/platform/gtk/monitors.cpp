/*
 * Reads the geometry, scale and name of GDK's monitors afresh on each call, keeping no state.
 */
#include "platform/gtk/monitors.h"

namespace corvane::platform::gtk {

Monitor describe_monitor(GdkMonitor* monitor) {
  GdkRectangle area{};
  // GDK reports application pixels, not device pixels: a 3840x2160 screen at scale 2 comes out as
  // 1920x1080.
  gdk_monitor_get_geometry(monitor, &area);
  const char* const model = gdk_monitor_get_model(monitor);
  return {
      .name = model ? model : "",
      .area = {area.x, area.y, area.width, area.height},
      .scale = gdk_monitor_get_scale_factor(monitor),
      .primary = gdk_monitor_is_primary(monitor) != 0,
  };
}

std::vector<Monitor> list_monitors() {
  GdkDisplay* const display = gdk_display_get_default();
  std::vector<Monitor> monitors;
  for (int i = 0; i < gdk_display_get_n_monitors(display); ++i) {
    monitors.push_back(describe_monitor(gdk_display_get_monitor(display, i)));
  }
  return monitors;
}

}  // namespace corvane::platform::gtk
