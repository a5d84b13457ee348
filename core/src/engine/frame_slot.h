#pragma once

#include <condition_variable>
#include <mutex>
#include <optional>

#include "base/clock.h"
#include "engine/telemetry_frame.h"

namespace corvane::engine {

// A mailbox for the newest frame, from any number of threads to one reader. Publishers never wait
// for a slow interface: a frame that was not taken in time is replaced.
class FrameSlot {
 public:
  void put(const TelemetryFrame& frame);

  // Empties the slot; nothing when no frame came in time.
  std::optional<TelemetryFrame> take(SteadyClock::duration timeout);

 private:
  std::mutex mutex_;
  std::condition_variable filled_;
  std::optional<TelemetryFrame> frame_;
};

}  // namespace corvane::engine
