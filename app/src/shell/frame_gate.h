#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "base/clock.h"

namespace corvane::shell {

// Paces the frames to the rate at which the windows draw them. It is one gate for all windows: the
// first acknowledgement lets the next frame through. A window that does not draw sends none, and
// then gets a frame each time the patience runs out.
class FrameGate {
 public:
  static constexpr Milliseconds patience{250};

  void ack_frame();

  // Waits for an acknowledgement, or for the patience to run out, and uses it up.
  void wait_for_ack();

  // For a sender that must not wait: whether the windows are due a frame now.
  bool try_pass(Instant now);

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool acknowledged_ = false;
  std::optional<Instant> last_passed_;
};

}  // namespace corvane::shell
