#pragma once

#include <functional>
#include <thread>

#include "base/clock.h"

namespace corvane::testing {

// For tests that watch another thread or process: looks every 10 ms, and answers false when the
// condition still fails after `within`.
inline bool eventually(const std::function<bool()>& condition,
                       Milliseconds within = Milliseconds(10000)) {
  const Instant deadline = SteadyClock::now() + within;
  while (!condition()) {
    if (SteadyClock::now() > deadline) {
      return false;
    }
    std::this_thread::sleep_for(Milliseconds(10));
  }
  return true;
}

}  // namespace corvane::testing
