#pragma once

#include <functional>
#include <optional>

#include "base/channel.h"
#include "base/thread.h"

namespace corvane::platform {

// The tasks posted to a main thread. Only post() may be called from other threads.
class TaskQueue {
 public:
  using Task = std::function<void()>;

  TaskQueue() : TaskQueue(make_channel<Task>()) {}

  // False once the queue is closed.
  bool post(Task task) { return sender_.send(std::move(task)); }

  // Waits for the next task and runs it.
  void run_next() {
    if (auto task = receiver_ ? receiver_->receive() : std::nullopt) {
      run_guarded("main thread", *task);
    }
  }

  // Drops the queued tasks and all later ones.
  void close() { receiver_.reset(); }

 private:
  explicit TaskQueue(std::pair<Sender<Task>, Receiver<Task>> channel)
      : sender_(std::move(channel.first)), receiver_(std::move(channel.second)) {}

  Sender<Task> sender_;
  std::optional<Receiver<Task>> receiver_;
};

}  // namespace corvane::platform
