#pragma once

#include <mutex>

#include "platform/platform.h"
#include "platform/task_queue.h"

namespace corvane::platform {

// A desktop without a screen, for the development bridge and for tests. Its windows keep their
// geometry and show no page; notifications and links are only noted.
class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(
      std::vector<Monitor> monitors = {{.area = {.width = 1920, .height = 1080}, .primary = true}})
      : monitors_(std::move(monitors)) {}

  // What the user picks in the next file dialog. Without it the dialog is cancelled.
  void answer_next_dialog(std::optional<Path> path);

  // One line for each dialog, notification and link so far, as in "open json File".
  std::vector<std::string> shown() const;

  void run() override;
  void quit() override;
  void post(std::function<void()> task) override;
  std::unique_ptr<Window> create_window(const WindowOptions& options, WindowEvents events) override;
  std::vector<Monitor> monitors() const override { return monitors_; }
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
};

}  // namespace corvane::platform
