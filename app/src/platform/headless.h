#pragma once

#include <map>
#include <mutex>

#include "platform/platform.h"
#include "platform/task_queue.h"

namespace corvane::platform {

// A window of the headless desktop, which only notes what it is told. Main thread only.
class HeadlessWindow final : public Window {
 public:
  struct Shown {
    bool visible = false;
    bool focused = false;
    bool keep_above = false;
    bool pass_through = false;
  };

  HeadlessWindow(WindowOptions options, WindowEvents events, Geometry geometry,
                 std::vector<Monitor> monitors)
      : options_(std::move(options)),
        events_(std::move(events)),
        geometry_(geometry),
        monitors_(std::move(monitors)) {}

  const WindowOptions& options() const { return options_; }
  const Shown& shown() const { return shown_; }
  // The desktop asks it to close, as a window manager's close button does.
  void ask_to_close() const { events_.close_requested(options_.label); }

  void present() override { shown_.visible = shown_.focused = true; }
  void show() override { shown_.visible = true; }
  void hide() override { shown_.visible = shown_.focused = false; }
  void set_keep_above(bool above) override { shown_.keep_above = above; }
  void set_pass_through(bool pass_through) override { shown_.pass_through = pass_through; }
  Geometry geometry() const override { return geometry_; }
  void set_geometry(const Geometry& geometry) override { geometry_ = geometry; }
  void move(int x, int y) override;
  void set_decorated(bool /*decorated*/) override {}
  bool is_fullscreen() const override { return fullscreen_; }
  void set_fullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }
  std::optional<Monitor> monitor() const override;

 private:
  const WindowOptions options_;
  const WindowEvents events_;
  Geometry geometry_;
  std::vector<Monitor> monitors_;
  bool fullscreen_ = false;
  Shown shown_;
};

// A desktop without a screen, for the development bridge and for tests. Its windows keep their
// geometry and show no page; notifications and links are only noted. Its clock moves only when a
// test moves it, and its global shortcuts are pressed by the test.
class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(
      std::vector<Monitor> monitors = {{.area = {.width = 1920, .height = 1080}, .primary = true}})
      : monitors_(std::move(monitors)) {}

  // What the user picks in the next file dialog. Without it the dialog is cancelled.
  void answer_next_dialog(std::optional<Path> path);

  // One line for each dialog, notification and link so far, as in "open json File".
  std::vector<std::string> shown() const;

  // Runs the delayed tasks that fall due, in the order of their time, on the main thread.
  void advance(Milliseconds time);

  // Another program holds the shortcut, so registering it fails.
  void hold_shortcut(const Shortcut& shortcut);
  // The user presses or releases it; only registered shortcuts reach the handler.
  void press_shortcut(const Shortcut& shortcut, bool pressed = true);
  std::vector<Shortcut> registered_shortcuts() const;

  void run() override;
  void quit() override;
  void post(std::function<void()> task) override;
  void post_after(Milliseconds delay, std::function<void()> task) override;
  std::unique_ptr<Window> create_window(const WindowOptions& options, WindowEvents events) override;
  std::vector<Monitor> monitors() const override { return monitors_; }
  void set_shortcut_handler(ShortcutHandler handler) override;
  Status register_shortcut(const Shortcut& shortcut) override;
  void unregister_shortcut(const Shortcut& shortcut) override;
  std::optional<Path> pick_file(const FileDialog& dialog) override;
  Status notify(const std::string& title, const std::string& body) override;
  Status open_link(const std::string& url) override;

 private:
  void note(std::string line);

  const std::vector<Monitor> monitors_;
  TaskQueue tasks_;
  bool running_ = true;

  mutable std::mutex mutex_;
  std::optional<Path> dialog_answer_;
  std::vector<std::string> shown_;
  Milliseconds now_{0};
  std::multimap<Milliseconds, std::function<void()>> delayed_;
  ShortcutHandler shortcut_handler_;
  std::vector<Shortcut> held_;
  std::vector<Shortcut> registered_;
};

}  // namespace corvane::platform
