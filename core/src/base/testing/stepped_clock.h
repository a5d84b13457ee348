#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "base/wait_clock.h"

namespace corvane::testing {

// The steady clock, which a test moves on at will: each move wakes every wait on it at once, so
// that a time limit passes without the test sleeping through it. Its waits also end as real time
// passes, so a test's own patience still ends a wait that nobody moved on.
//
// Made to stand still, it moves only when the test moves it: a pace kept on it then gives one
// step per move however long the test takes, and a wait on it ends by its condition or by a move
// alone. The test's own patience must then run on another clock.
//
// A thread that waits on it holds no lock but the one it waits with.
class SteppedClock final : public WaitClock {
 public:
  enum class Runs { with_real_time, only_when_moved };

  explicit SteppedClock(Runs runs = Runs::with_real_time) : runs_(runs) {}

  Instant now() const override { return base() + moved(); }

  void move_on(SteadyClock::duration by);

  // Waits with a deadline that are under way on this clock now.
  size_t waits() const;
  // Until at least `count` are; false when that takes longer than `within` in real time.
  bool wait_for_waits(size_t count, Milliseconds within = Milliseconds(10'000)) const;

 protected:
  bool wait_with_deadline(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                          Instant deadline, const std::function<bool()>& ready) const override;

 private:
  struct Waiter {
    std::mutex* mutex;
    std::condition_variable* changed;
  };

  Instant base() const {
    return runs_ == Runs::with_real_time ? SteadyClock::now() : standing_since_;
  }
  SteadyClock::duration moved() const { return SteadyClock::duration(moved_.load()); }
  void enter(Waiter* waiter) const;
  void leave(Waiter* waiter) const;

  const Runs runs_;
  const Instant standing_since_ = SteadyClock::now();
  std::atomic<SteadyClock::rep> moved_ = 0;
  mutable std::mutex mutex_;
  mutable std::condition_variable waits_changed_;
  mutable std::vector<Waiter*> waiters_;
};

}  // namespace corvane::testing
