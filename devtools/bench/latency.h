#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <thread>

namespace corvane::bench {

// Durations counted in 10 ns steps up to 100 us, and the longest exactly, without allocating:
// for the quantiles of a call that runs millions of times in a benchmark's loop.
class LatencyHistogram {
 public:
  void add(std::chrono::nanoseconds duration) {
    const auto steps = static_cast<size_t>(std::max<int64_t>(duration.count(), 0) / step_ns);
    ++counts_[std::min(steps, counts_.size() - 1)];
    ++total_;
    longest_ = std::max(longest_, duration);
  }

  // The upper end of the step that holds the quantile `q` (0 < q < 1); a quantile beyond the last
  // step answers the longest duration.
  double quantile_us(double q) const {
    const auto wanted = static_cast<uint64_t>(q * static_cast<double>(total_));
    uint64_t seen = 0;
    for (size_t i = 0; i + 1 < counts_.size(); ++i) {
      seen += counts_[i];
      if (seen > wanted) {
        return static_cast<double>((i + 1) * step_ns) / 1000.0;
      }
    }
    return longest_us();
  }

  double longest_us() const { return static_cast<double>(longest_.count()) / 1000.0; }

 private:
  static constexpr int64_t step_ns = 10;
  std::array<uint64_t, 10'000> counts_{};
  uint64_t total_ = 0;
  std::chrono::nanoseconds longest_{0};
};

// A console's pace: a datagram every sixtieth of a second, however long the last one took, so that
// the engine falls asleep between two as it does in a race.
class ConsolePace {
 public:
  void wait() {
    next_ += interval;
    std::this_thread::sleep_until(next_);
  }

 private:
  static constexpr std::chrono::microseconds interval{16'667};
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

}  // namespace corvane::bench
