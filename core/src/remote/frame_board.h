#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/telemetry_frame.h"

namespace corvane::remote {

// The newest telemetry frame of a share, for every engineer's writer. The engine's thread writes
// it for each frame without allocating, and neither side waits for the other: a reader that
// meets a frame half-written reads again, and a frame put while another thread is putting one
// is dropped, the other being as new.
class FrameBoard {
 public:
  void put(const engine::TelemetryFrame& frame);
  // How many frames have been put so far.
  uint64_t version() const;
  // The newest frame when its version is not `seen`, which then becomes its version.
  std::optional<engine::TelemetryFrame> newer_than(uint64_t& seen) const;

 private:
  static constexpr size_t header_words = 3;
  // Twice the version; odd while a frame is being written.
  std::atomic<uint64_t> sequence_ = 0;
  std::atomic<bool> writing_ = false;
  std::array<std::atomic<uint64_t>, header_words + normalized::channel_count> words_{};
};

}  // namespace corvane::remote
