#pragma once

#include <optional>

// Games are untidy around the start line. These bring their figures into the order that
// `SessionInput` promises.
namespace corvane::games {

// Makes the lap fraction wrap on the very sample that raises the lap counter.
class LapFractionGuard {
 public:
  // Nothing for a fraction that is negative or not a number.
  std::optional<double> align(int lap, double lap_time_ms, double fraction);

 private:
  std::optional<int> lap_;
  double previous_ = 0;
  bool short_of_line_ = false;  // The lap has begun, but the fraction has not wrapped yet.
  int samples_held_ = 0;
};

// Raises the lap counter at the chequered flag, for games that only set the last lap's time there.
class FinalLapCounter {
 public:
  int count(int lap, double lap_time_ms, double last_lap_ms, bool finished);

 private:
  int racing_lap_ = 0;
  double last_lap_before_ms_ = 0;  // The time of the lap before `racing_lap_`.
};

// Tells a pause in games that announce none, by a clock that stands still.
class StallWatch {
 public:
  bool stalled(bool moved, double now_ms);

 private:
  std::optional<double> moved_at_ms_;
};

}  // namespace corvane::games
