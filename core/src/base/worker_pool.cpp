/*
 * Runs posted tasks on threads that are started on demand and kept until the pool stops. Posting,
 * stopping and the workers share one queue under one mutex, which is free while a task runs.
 */
#include "base/worker_pool.h"

namespace corvane {

WorkerPool::WorkerPool(std::string thread_name, size_t max_threads)
    : thread_name_(std::move(thread_name)), max_threads_(max_threads) {}

void WorkerPool::post(std::function<void()> task) {
  const std::lock_guard lock(mutex_);
  if (stopped_) {
    return;
  }
  tasks_.push_back(std::move(task));
  // A woken thread counts as idle until it holds the lock, hence the comparison with the queue:
  // two quick posts to one idle thread give 2 > 1.
  if (tasks_.size() > idle_threads_ && threads_.size() < max_threads_) {
    threads_.emplace_back(thread_name_, [this] { work(); });
  }
  changed_.notify_one();
}

void WorkerPool::stop() {
  std::vector<Thread> joined_on_return;
  const std::lock_guard lock(mutex_);
  stopped_ = true;
  joined_on_return.swap(threads_);
  changed_.notify_all();
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idle_threads_;
    changed_.wait(lock, [this] { return stopped_ || !tasks_.empty(); });
    --idle_threads_;
    if (tasks_.empty()) {
      return;
    }
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    run_guarded(thread_name_, std::exchange(task, nullptr));
    lock.lock();
  }
}

}  // namespace corvane
