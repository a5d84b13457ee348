/*
 * Sends one desktop notification as a blocking D-Bus call, so the calling thread waits up to five
 * seconds for the answer. A missing bus and a failed call both come back as the status.
 */
#include "platform/gtk/notifications.h"

#include <gio/gio.h>

#include "platform/gtk/glib.h"

namespace corvane::platform::gtk {

Status send_notification(const std::string& title, const std::string& body) {
  constexpr const char* service = "org.freedesktop.Notifications";
  constexpr int answer_timeout_ms = 5000;
  constexpr guint32 replaces_none = 0;
  constexpr gint32 default_expiry = -1;

  Error error;
  const Ref<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, error.out()));
  // Returning here also keeps `error` empty for the next call, as GLib requires.
  TRY(error.status());
  // The service reads the body as markup, and the body may hold a remote engineer's words.
  const std::string plain_body = take_string(g_markup_escape_text(body.c_str(), -1));
  // The two null arguments stand for an empty list of actions and an empty dictionary of hints.
  GVariant* const answer = g_dbus_connection_call_sync(
      bus.get(), service, "/org/freedesktop/Notifications", service, "Notify",
      g_variant_new("(susssasa{sv}i)", "Corvane", replaces_none, "com.corvane.app", title.c_str(),
                    plain_body.c_str(), nullptr, nullptr, default_expiry),
      nullptr, G_DBUS_CALL_FLAGS_NONE, answer_timeout_ms, nullptr, error.out());
  if (answer) {
    g_variant_unref(answer);
  }
  return error.status();
}

}  // namespace corvane::platform::gtk
