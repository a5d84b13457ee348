/*
 * Describes one GDK monitor, or all of the default display's.
 */
#pragma once

#include <vector>

#include <gdk/gdk.h>

#include "platform/window.h"

namespace corvane::platform::gtk {

Monitor describe_monitor(GdkMonitor* monitor);
std::vector<Monitor> list_monitors();

}  // namespace corvane::platform::gtk
