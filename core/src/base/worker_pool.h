#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "base/thread.h"

namespace corvane {

// Threads for work that may block. One is added whenever all are busy, up to the limit, so a task
// that waits for the user holds up no other. With a limit of one, tasks run in the order posted.
class WorkerPool {
 public:
  WorkerPool(std::string thread_name, size_t max_threads);
  ~WorkerPool() { stop(); }

  // Does nothing once the pool has stopped.
  void post(std::function<void()> task);

  // Finishes what was posted and joins the threads. Not to be called by a task.
  void stop();

 private:
  void work();

  const std::string thread_name_;
  const size_t max_threads_;

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  size_t idle_threads_ = 0;
  bool stopped_ = false;
  std::vector<Thread> threads_;
};

}  // namespace corvane
