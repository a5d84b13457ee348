#include "platform/headless.h"

#include "base/text.h"

namespace corvane::platform {
namespace {

class HeadlessWindow final : public Window {
 public:
  HeadlessWindow(Geometry geometry, std::vector<Monitor> monitors)
      : geometry_(geometry), monitors_(std::move(monitors)) {}

  void present() override {}
  Geometry geometry() const override { return geometry_; }
  void set_geometry(const Geometry& geometry) override { geometry_ = geometry; }
  void set_decorated(bool /*decorated*/) override {}
  bool is_fullscreen() const override { return fullscreen_; }
  void set_fullscreen(bool fullscreen) override { fullscreen_ = fullscreen; }

  void move(int x, int y) override {
    geometry_.x = x;
    geometry_.y = y;
  }

  std::optional<Monitor> monitor() const override {
    for (const Monitor& monitor : monitors_) {
      if (geometry_.x >= monitor.area.x && geometry_.x < monitor.area.x + monitor.area.width) {
        return monitor;
      }
    }
    return std::nullopt;
  }

 private:
  Geometry geometry_;
  std::vector<Monitor> monitors_;
  bool fullscreen_ = false;
};

}  // namespace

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

std::unique_ptr<Window> HeadlessPlatform::create_window(const WindowOptions& options,
                                                        WindowEvents /*events*/) {
  const Geometry fresh{.width = options.size.width, .height = options.size.height};
  return std::make_unique<HeadlessWindow>(options.geometry.value_or(fresh), monitors_);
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
