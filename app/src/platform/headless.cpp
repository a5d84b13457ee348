#include "platform/headless.h"

#include <algorithm>

#include "base/text.h"

namespace corvane::platform {
void HeadlessWindow::move(int x, int y) {
  geometry_.x = x;
  geometry_.y = y;
}

std::optional<Monitor> HeadlessWindow::monitor() const {
  for (const Monitor& monitor : monitors_) {
    if (geometry_.x >= monitor.area.x && geometry_.x < monitor.area.x + monitor.area.width) {
      return monitor;
    }
  }
  return std::nullopt;
}

void HeadlessPlatform::answer_next_dialog(std::optional<Path> path) {
  const std::lock_guard lock(mutex_);
  dialog_answer_ = std::move(path);
}

std::vector<std::string> HeadlessPlatform::shown() const {
  const std::lock_guard lock(mutex_);
  return shown_;
}

void HeadlessPlatform::run() {
  while (running_) {
    tasks_.run_next();
  }
  tasks_.close();
}

void HeadlessPlatform::quit() {
  post([this] { running_ = false; });
}

void HeadlessPlatform::post(std::function<void()> task) {
  tasks_.post(std::move(task));
}

void HeadlessPlatform::post_after(Milliseconds delay, std::function<void()> task) {
  const std::lock_guard lock(mutex_);
  delayed_.emplace(now_ + delay, std::move(task));
}

void HeadlessPlatform::advance(Milliseconds time) {
  std::vector<std::function<void()>> due;
  {
    const std::lock_guard lock(mutex_);
    now_ += time;
    const auto end = delayed_.upper_bound(now_);
    for (auto entry = delayed_.begin(); entry != end; ++entry) {
      due.push_back(std::move(entry->second));
    }
    delayed_.erase(delayed_.begin(), end);
  }
  for (auto& task : due) {
    post(std::move(task));
  }
}

std::unique_ptr<Window> HeadlessPlatform::create_window(const WindowOptions& options,
                                                        WindowEvents events) {
  const Geometry fresh{.width = options.size.width, .height = options.size.height};
  return std::make_unique<HeadlessWindow>(options, std::move(events),
                                          options.geometry.value_or(fresh), monitors_);
}

void HeadlessPlatform::set_shortcut_handler(ShortcutHandler handler) {
  const std::lock_guard lock(mutex_);
  shortcut_handler_ = std::move(handler);
}

Status HeadlessPlatform::register_shortcut(const Shortcut& shortcut) {
  const std::lock_guard lock(mutex_);
  if (std::ranges::count(held_, shortcut) > 0) {
    return fail("{} is taken by another program", shortcut_text(shortcut));
  }
  if (std::ranges::count(registered_, shortcut) == 0) {
    registered_.push_back(shortcut);
  }
  return {};
}

void HeadlessPlatform::unregister_shortcut(const Shortcut& shortcut) {
  const std::lock_guard lock(mutex_);
  std::erase(registered_, shortcut);
}

void HeadlessPlatform::hold_shortcut(const Shortcut& shortcut) {
  const std::lock_guard lock(mutex_);
  held_.push_back(shortcut);
}

void HeadlessPlatform::press_shortcut(const Shortcut& shortcut, bool pressed) {
  post([this, shortcut, pressed] {
    ShortcutHandler handler;
    {
      const std::lock_guard lock(mutex_);
      if (std::ranges::count(registered_, shortcut) == 0) {
        return;
      }
      handler = shortcut_handler_;
    }
    if (handler) {
      handler(shortcut, pressed);
    }
  });
}

std::vector<Shortcut> HeadlessPlatform::registered_shortcuts() const {
  const std::lock_guard lock(mutex_);
  return registered_;
}

std::optional<Path> HeadlessPlatform::pick_file(const FileDialog& dialog) {
  note(fmt::format("{} {} {} {}", dialog.mode == FileDialog::Mode::open ? "open" : "save",
                   dialog.extension, dialog.filter_name, dialog.default_name));
  const std::lock_guard lock(mutex_);
  return std::exchange(dialog_answer_, std::nullopt);
}

Status HeadlessPlatform::notify(const std::string& title, const std::string& body) {
  note(fmt::format("notify {} {}", title, body));
  return {};
}

Status HeadlessPlatform::open_link(const std::string& url) {
  note("link " + url);
  return {};
}

void HeadlessPlatform::note(std::string line) {
  line.resize(trim_end(line).size());
  const std::lock_guard lock(mutex_);
  shown_.push_back(std::move(line));
}

}  // namespace corvane::platform
