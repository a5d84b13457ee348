#pragma once

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "source/udp_socket.h"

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
  // Until half way to the next datagram.
  void wait_half() const { std::this_thread::sleep_until(next_ + interval / 2); }

 private:
  static constexpr std::chrono::microseconds interval{16'667};
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// Waits for the engine's first heartbeat at `console`, a socket at the engine's heartbeat port. A
// console streams only once one has come, and by then the engine listens. False when none came
// within a second.
inline bool heard_heartbeat(const source::UdpSocket& console) {
  const auto heartbeats = console.receive(std::chrono::seconds(1));
  return heartbeats && !heartbeats->empty();
}

// A frame later than this is one the driver never saw: six frames of the game have come since.
inline constexpr std::chrono::milliseconds frame_limit{100};

// The delay from each datagram to its frame, and the datagrams whose frame never came within
// `frame_limit`. Leaving a lost one out would flatter the median, so a run that loses any fails.
class Deliveries {
 public:
  void arrived(std::chrono::nanoseconds delay) { delays_.push_back(delay); }
  void lost() { ++lost_; }

  // -1 when none arrived.
  double median_ms() {
    std::ranges::sort(delays_);
    return delays_.empty()
               ? -1.0
               : std::chrono::duration<double, std::milli>(delays_[delays_.size() / 2]).count();
  }

  // Counts `lost` and `median_ms`, and when any datagram was lost, fails the run with both.
  void report(benchmark::State& state, std::string_view destination) {
    const double median_ms = this->median_ms();
    state.counters["median_ms"] = median_ms;
    state.counters["lost"] = static_cast<double>(lost_);
    if (lost_ > 0) {
      const std::string error = fmt::format(
          "{} of {} datagrams never reached {} within {} ms (median of the rest {:.3f} ms)", lost_,
          lost_ + delays_.size(), destination, frame_limit.count(), median_ms);
      state.SkipWithError(error.c_str());
    }
  }

 private:
  std::vector<std::chrono::nanoseconds> delays_;
  size_t lost_ = 0;
};

}  // namespace corvane::bench
