#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/channel.h"
#include "base/clock.h"
#include "base/file.h"
#include "platform/shortcut.h"
#include "platform/window.h"

namespace corvane::platform {

struct FileDialog {
  enum class Mode { open, save };

  Mode mode = Mode::open;
  std::string filter_name;
  // Without the dot.
  std::string extension;
  // The name that a save dialog suggests, if any.
  std::string default_name;
};

// The desktop, as the shell sees it. The thread that calls run() is the main thread.
class Platform {
 public:
  virtual ~Platform() = default;

  // Runs the event loop until quit(). Tasks still queued then are dropped and open dialogs count
  // as cancelled, so that no other thread goes on waiting for the main thread.
  virtual void run() = 0;

  // From any thread:

  virtual void quit() = 0;
  // Tasks run on the main thread in the order posted.
  virtual void post(std::function<void()> task) = 0;
  // Runs a task on the main thread once the delay has passed. It is dropped if the event loop ends
  // first.
  virtual void post_after(Milliseconds delay, std::function<void()> task) = 0;

  // On the main thread:

  virtual std::unique_ptr<Window> create_window(const WindowOptions& options,
                                                WindowEvents events) = 0;
  virtual std::vector<Monitor> monitors() const = 0;

  // Global shortcuts reach the handler on the main thread, presses and releases, while the focus
  // is anywhere on the desktop. Set the handler before the first registration.
  using ShortcutHandler = std::function<void(const Shortcut& shortcut, bool pressed)>;
  virtual void set_shortcut_handler(ShortcutHandler handler) = 0;
  // Fails when the desktop refuses, for example because another program holds the combination or
  // because it has no global shortcuts at all.
  virtual Status register_shortcut(const Shortcut& shortcut) = 0;
  // Does nothing for a shortcut that is not registered.
  virtual void unregister_shortcut(const Shortcut& shortcut) = 0;

  // These wait, so they are for any thread but the main one:

  // Nothing when the user cancels.
  virtual std::optional<Path> pick_file(const FileDialog& dialog) = 0;
  virtual Status notify(const std::string& title, const std::string& body) = 0;
  // Hands the link to the desktop's handler.
  virtual Status open_link(const std::string& url) = 0;

  // Runs a task that gives a Result on the main thread, and waits for it.
  template <typename Task>
  std::invoke_result_t<Task> call(Task task) {
    auto [sender, receiver] = make_channel<std::invoke_result_t<Task>>();
    post([&task, sender = std::move(sender)] { sender.send(task()); });
    if (auto result = receiver.receive()) {
      return std::move(*result);
    }
    return fail("the event loop did not answer");
  }
};

}  // namespace corvane::platform
