#pragma once

#include <condition_variable>
#include <mutex>

#include "base/wait_clock.h"

namespace corvane::remote {

// Set once, never cleared; a wait on it ends as soon as it is set.
class StopFlag {
 public:
  void set() {
    {
      const std::lock_guard lock(mutex_);
      set_ = true;
    }
    changed_.notify_all();
  }

  bool is_set() const {
    const std::lock_guard lock(mutex_);
    return set_;
  }

  // True when the flag was set before the time ran out on `clock`.
  bool wait_for(Milliseconds duration, const WaitClock& clock = *steady_wait_clock()) const {
    const Instant deadline = clock.now() + duration;
    std::unique_lock lock(mutex_);
    return clock.wait_until(lock, changed_, deadline, [this] { return set_; });
  }

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool set_ = false;
};

}  // namespace corvane::remote
