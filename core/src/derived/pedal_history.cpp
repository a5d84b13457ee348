/*
 * Keeps pedal times in a ring of one-second buckets, along with their sum, from which the shares
 * are taken. Recording moves the window to the current second before it adds the frame to both the
 * bucket and the sum, so that the two agree.
 */
#include "derived/pedal_history.h"

#include <algorithm>

#include "base/numbers.h"

namespace corvane::derived {
namespace {

// The same thresholds as the shares of a lap, so that the two figures can be compared.
constexpr double full_throttle_pct = 98;
constexpr double pressed_pct = 2;

}  // namespace

void PedalHistory::Times::add(const Times& other) {
  driven_s += other.driven_s;
  full_throttle_s += other.full_throttle_s;
  braking_s += other.braking_s;
  coasting_s += other.coasting_s;
}

void PedalHistory::record(const normalized::NormalizedFrame& frame, double dt_s, double now_ms) {
  const double throttle = frame[slot::inputs_throttle];
  const double brake = frame[slot::inputs_brake];
  // An absent pedal is NaN and fails both tests, so it counts as released. At exactly 2 the
  // throttle is pressed and the brake is not.
  const bool accelerating = throttle >= pressed_pct;
  const bool braking = brake > pressed_pct;
  throttle_held_ms_ = accelerating ? throttle_held_ms_ + dt_s * 1000 : 0;
  brake_held_ms_ = braking ? brake_held_ms_ + dt_s * 1000 : 0;

  move_window_to(saturate<uint32_t>(now_ms / 1000));
  const Times step{.driven_s = dt_s,
                   .full_throttle_s = throttle >= full_throttle_pct ? dt_s : 0,
                   .braking_s = braking ? dt_s : 0,
                   .coasting_s = !accelerating && !braking ? dt_s : 0};
  seconds_[static_cast<size_t>(second_ % window_s)].add(step);
  window_.add(step);
}

void PedalHistory::move_window_to(int64_t second) {
  // A clock that stands still or runs back clears nothing, and the time goes to the latest second.
  if (second <= second_) {
    return;
  }
  // Empties the buckets of the seconds passed over, at most one full ring: from 100 to 103 it
  // clears 41, 42 and 43, from 100 to 500 all 60.
  for (int64_t expired = std::max(second_, second - window_s) + 1; expired <= second; ++expired) {
    seconds_[static_cast<size_t>(expired % window_s)] = {};
  }
  second_ = second;
  // Summed afresh instead of subtracting what expired, so rounding errors do not build up.
  window_ = {};
  for (const Times& times : seconds_) {
    window_.add(times);
  }
}

void PedalHistory::write(normalized::NormalizedFrame& frame) const {
  const auto share = [&](double time_s) {
    return window_.driven_s > 0 ? time_s / window_.driven_s * 100 : no_value;
  };
  frame[slot::inputs_full_throttle_pct_rolling] = share(window_.full_throttle_s);
  frame[slot::inputs_braking_pct_rolling] = share(window_.braking_s);
  frame[slot::inputs_coasting_pct_rolling] = share(window_.coasting_s);
  frame[slot::inputs_throttle_duration] = throttle_held_ms_;
  frame[slot::inputs_brake_duration] = brake_held_ms_;
}

}  // namespace corvane::derived
