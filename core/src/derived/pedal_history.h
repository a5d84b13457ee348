#pragma once

#include <array>
#include <cstdint>

#include "normalized/frame.h"

namespace corvane::derived {

// How the pedals were used in the last minute, and for how long each has been held.
class PedalHistory {
 public:
  // Takes in a frame of driving that lasted `dt_s` and ended at `now_ms`.
  void record(const normalized::NormalizedFrame& frame, double dt_s, double now_ms);

  // Writes the rolling shares, absent until something was driven, and the two durations.
  void write(normalized::NormalizedFrame& frame) const;

 private:
  static constexpr int64_t window_s = 60;

  struct Times {
    double driven_s = 0;
    double full_throttle_s = 0;
    double braking_s = 0;
    double coasting_s = 0;

    void add(const Times& other);
  };

  void move_window_to(int64_t second);

  std::array<Times, window_s> seconds_{};  // A ring, indexed by the clock's second.
  Times window_;                           // The sum of the ring.
  int64_t second_ = 0;
  double throttle_held_ms_ = 0;
  double brake_held_ms_ = 0;
};

}  // namespace corvane::derived
