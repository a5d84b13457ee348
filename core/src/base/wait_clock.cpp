/*
 * Supplies the clock that waits in real time, as one shared instance, and a pause built on the
 * same wait as a deadline.
 */
#include "base/wait_clock.h"

namespace corvane {
namespace {

class SteadyWaitClock final : public WaitClock {
 public:
  Instant now() const override { return SteadyClock::now(); }

 protected:
  bool wait_with_deadline(std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                          Instant deadline, const std::function<bool()>& ready) const override {
    return changed.wait_until(lock, deadline, ready);
  }
};

}  // namespace

void WaitClock::pause(SteadyClock::duration duration) const {
  std::mutex mutex;
  std::condition_variable never;
  std::unique_lock lock(mutex);
  // Nothing here notifies `never` and the predicate stays false, so a spurious wake goes back to
  // waiting.
  wait_until(lock, never, now() + duration, [] { return false; });
}

const std::shared_ptr<const WaitClock>& steady_wait_clock() {
  static const std::shared_ptr<const WaitClock> clock = std::make_shared<SteadyWaitClock>();
  return clock;
}

}  // namespace corvane
