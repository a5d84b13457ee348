#include "shell/frame_gate.h"

namespace corvane::shell {

void FrameGate::ack_frame() {
  const std::lock_guard lock(mutex_);
  acknowledged_ = true;
  changed_.notify_one();
}

void FrameGate::wait_for_ack() {
  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, patience, [this] { return acknowledged_; });
  acknowledged_ = false;
}

bool FrameGate::try_pass(Instant now) {
  const std::lock_guard lock(mutex_);
  if (!acknowledged_ && last_passed_ && now - *last_passed_ < patience) {
    return false;
  }
  acknowledged_ = false;
  last_passed_ = now;
  return true;
}

}  // namespace corvane::shell
