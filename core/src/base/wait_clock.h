#pragma once

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

#include "base/clock.h"

namespace corvane {

// The clock that a component's deadlines are measured on, and the waits for them. Production
// code waits on the steady clock; a test hands in one that it moves on, which wakes every wait at
// once, so that a time limit passes without the test sleeping through it.
class WaitClock {
 public:
  WaitClock() = default;
  WaitClock(const WaitClock&) = delete;
  WaitClock& operator=(const WaitClock&) = delete;
  virtual ~WaitClock() = default;

  virtual Instant now() const = 0;

  // Waits on `changed`, which `lock` guards, until `ready` holds or this clock reaches
  // `deadline`, and answers `ready()`. Instant::max() waits for `ready` alone.
  template <typename Ready>
  bool wait_until(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                  Instant deadline, Ready ready) const {
    if (deadline == Instant::max()) {
      changed.wait(lock, ready);
      return true;
    }
    return wait_with_deadline(lock, changed, deadline, [&ready] { return bool(ready()); });
  }

  // Waits until this clock has moved on by `duration`, with nothing else to end the wait.
  void pause(SteadyClock::duration duration) const;

 protected:
  virtual bool wait_with_deadline(std::unique_lock<std::mutex>& lock,
                                  std::condition_variable& changed, Instant deadline,
                                  const std::function<bool()>& ready) const = 0;
};

// The steady clock, shared by every component that is not under test.
const std::shared_ptr<const WaitClock>& steady_wait_clock();

}  // namespace corvane
