#include "base/testing/stepped_clock.h"

#include <algorithm>

namespace corvane::testing {

// A move takes the lock of every wait before it wakes it, and a wait reads the clock under that
// lock, so a wait either sees the move or is woken by it.
void SteppedClock::move_on(SteadyClock::duration by) {
  moved_ += by.count();
  const std::lock_guard lock(mutex_);
  for (const Waiter* waiter : waiters_) {
    const std::lock_guard waiting(*waiter->mutex);
    waiter->changed->notify_all();
  }
}

size_t SteppedClock::waits() const {
  const std::lock_guard lock(mutex_);
  return waiters_.size();
}

bool SteppedClock::wait_for_waits(size_t count, Milliseconds within) const {
  std::unique_lock lock(mutex_);
  return waits_changed_.wait_for(lock, within, [&] { return waiters_.size() >= count; });
}

bool SteppedClock::wait_with_deadline(std::unique_lock<std::mutex>& lock,
                                      std::condition_variable& changed, Instant deadline,
                                      const std::function<bool()>& ready) const {
  Waiter waiter{lock.mutex(), &changed};
  while (!ready()) {
    if (now() >= deadline) {
      return false;
    }
    // The caller's lock is never held while this clock's own is taken, so it is let go of while
    // the wait is written down, and `ready` is asked again before waiting.
    lock.unlock();
    enter(&waiter);
    lock.lock();
    if (!ready() && now() < deadline) {
      if (runs_ == Runs::with_real_time) {
        changed.wait_until(lock, deadline - moved());
      } else {
        changed.wait(lock);
      }
    }
    lock.unlock();
    leave(&waiter);
    lock.lock();
  }
  return true;
}

void SteppedClock::enter(Waiter* waiter) const {
  {
    const std::lock_guard lock(mutex_);
    waiters_.push_back(waiter);
  }
  waits_changed_.notify_all();
}

void SteppedClock::leave(Waiter* waiter) const {
  {
    const std::lock_guard lock(mutex_);
    std::erase(waiters_, waiter);
  }
  waits_changed_.notify_all();
}

}  // namespace corvane::testing
