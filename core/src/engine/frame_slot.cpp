/*
 * Hands the newest frame to a waiting reader, with one mutex guarding the slot.
 */
#include "engine/frame_slot.h"

#include <utility>

namespace corvane::engine {

void FrameSlot::put(const TelemetryFrame& frame) {
  {
    const std::lock_guard lock(mutex_);
    frame_ = frame;
  }
  // After the lock is released, so the woken reader need not wait for it.
  filled_.notify_one();
}

std::optional<TelemetryFrame> FrameSlot::take(SteadyClock::duration timeout) {
  std::unique_lock lock(mutex_);
  filled_.wait_for(lock, timeout, [this] { return frame_.has_value(); });
  return std::exchange(frame_, std::nullopt);
}

}  // namespace corvane::engine
