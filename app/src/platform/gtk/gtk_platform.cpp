#include "platform/gtk/gtk_platform.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>

#include <glib-unix.h>

#include "platform/gtk/app_window.h"
#include "platform/gtk/file_chooser.h"
#include "platform/gtk/global_shortcuts.h"
#include "platform/gtk/monitors.h"
#include "platform/gtk/notifications.h"
#include "platform/task_queue.h"

namespace corvane::platform {
namespace gtk {
namespace {

void set_window_icons(const std::vector<ByteView>& files) {
  GList* icons = nullptr;
  for (const ByteView png : files) {
    const Ref<GInputStream> stream(
        g_memory_input_stream_new_from_data(png.data(), static_cast<gssize>(png.size()), nullptr));
    if (GdkPixbuf* const icon = gdk_pixbuf_new_from_stream(stream.get(), nullptr, nullptr)) {
      icons = g_list_append(icons, icon);
    }
  }
  gtk_window_set_default_icon_list(icons);
  g_list_free_full(icons, g_object_unref);
}

class GtkPlatform final : public Platform {
 public:
  explicit GtkPlatform(GtkOptions options) : options_(std::move(options)), web_(options_) {
    set_window_icons(options_.icons);
    // Leaving through the event loop lets the engine store what it still holds.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
      g_unix_signal_add(
          signal,
          [](void*) -> gboolean {
            gtk_main_quit();
            return G_SOURCE_CONTINUE;
          },
          nullptr);
    }
  }

  void run() override {
    gtk_main();
    tasks_.close();
    choosers_.cancel_all();
  }

  void quit() override { post(gtk_main_quit); }

  void post(std::function<void()> task) override {
    if (!tasks_.post(std::move(task))) {
      return;
    }
    // An idle source of the default priority, so that a busy redraw cannot starve it.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](void* tasks) -> gboolean {
          static_cast<TaskQueue*>(tasks)->run_next();
          return G_SOURCE_REMOVE;
        },
        &tasks_, nullptr);
  }

  void post_after(Milliseconds delay, std::function<void()> task) override {
    struct Delayed {
      GtkPlatform* platform;
      std::function<void()> task;
    };
    // Through the queue, so that a task that falls due after the event loop has ended is dropped.
    g_timeout_add_full(
        G_PRIORITY_DEFAULT, static_cast<unsigned>(std::max<int64_t>(0, delay.count())),
        [](void* data) -> gboolean {
          auto& delayed = *static_cast<Delayed*>(data);
          delayed.platform->post(std::move(delayed.task));
          return G_SOURCE_REMOVE;
        },
        new Delayed{this, std::move(task)}, [](void* data) { delete static_cast<Delayed*>(data); });
  }

  std::unique_ptr<Window> create_window(const WindowOptions& options,
                                        WindowEvents events) override {
    return std::make_unique<AppWindow>(*this, web_, options, events);
  }

  std::vector<Monitor> monitors() const override { return list_monitors(); }

  void set_shortcut_handler(ShortcutHandler handler) override {
    shortcuts_.set_handler(std::move(handler));
  }
  Status register_shortcut(const Shortcut& shortcut) override { return shortcuts_.add(shortcut); }
  void unregister_shortcut(const Shortcut& shortcut) override { shortcuts_.remove(shortcut); }

  std::optional<Path> pick_file(const FileDialog& dialog) override {
    auto [answer, picked] = make_channel<Path>();
    post([this, dialog, answer = std::move(answer)] { choosers_.show(dialog, answer); });
    return picked.receive();
  }

  Status notify(const std::string& title, const std::string& body) override {
    return send_notification(title, body);
  }

  Status open_link(const std::string& url) override {
    Error error;
    g_app_info_launch_default_for_uri(url.c_str(), nullptr, error.out());
    return error.status();
  }

 private:
  const GtkOptions options_;
  WebContext web_;
  TaskQueue tasks_;
  FileChoosers choosers_;
  GlobalShortcuts shortcuts_;
};

}  // namespace
}  // namespace gtk

Result<std::unique_ptr<Platform>> create_gtk_platform(GtkOptions options) {
  g_set_prgname("corvane");
  g_set_application_name("Corvane");
  // Under Wayland GTK 3 can neither place a window nor keep the game overlay on top.
  gdk_set_allowed_backends("x11,wayland");
  // The pages' script engine collects whole heaps only. A live dashboard allocates about 30 MiB
  // of short-lived objects every 20 s; with young collections, whatever was alive at each one
  // moved to the old generation and stayed there, with the memory it held, until a full
  // collection that twenty minutes of demo never brought: the page grew by about a megabyte a
  // minute. Collecting the whole heap keeps it level, for a few percent more script time per
  // frame. Set before any page's process starts, which inherits it; a value of the user's own
  // wins.
  setenv("JSC_useGenerationalGC", "false", 0);
  if (!gtk_init_check(nullptr, nullptr)) {
    return fail("cannot open a display");
  }
  return std::make_unique<gtk::GtkPlatform>(std::move(options));
}

}  // namespace corvane::platform
