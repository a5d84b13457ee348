#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "analysis/trace.h"
#include "base/numbers.h"

namespace corvane::analysis {

// A view of one channel in which every kind of gap looks alike: a missing channel, a point past
// the end and an infinite value all read as NaN, so that any comparison with them is false.
// Figures are taken over the finite values, and are nothing when there is none.
class Column {
 public:
  explicit Column(std::span<const float> values) : values_(values) {}
  Column(const LapTrace& trace, std::string_view name);

  // Whether the trace carries the channel at all.
  bool present() const { return present_; }

  double operator[](size_t point) const {
    return point < values_.size() ? finite_or<double>(values_[point], no_value) : no_value;
  }

  std::optional<double> at(size_t point) const;

  // For flag channels.
  bool is_set(size_t point) const { return (*this)[point] >= 0.5; }

  std::optional<double> first() const;
  std::optional<double> last() const;
  std::optional<double> min() const;
  std::optional<double> max() const;
  std::optional<double> max_abs() const;
  std::optional<double> mean() const;

 private:
  std::span<const float> values_;
  bool present_ = true;
};

// How many of the points from `begin` up to, but not including, `end` pass the test.
template <typename Test>
size_t count_points(size_t begin, size_t end, Test test) {
  size_t count = 0;
  for (size_t point = begin; point < end; ++point) {
    count += test(point) ? 1 : 0;
  }
  return count;
}

// The first of the points from `begin` that passes the test; `end` when none does.
template <typename Test>
size_t find_point(size_t begin, size_t end, Test test) {
  while (begin < end && !test(begin)) {
    ++begin;
  }
  return begin;
}

// The time that a number of trace points stands for.
inline double points_to_seconds(size_t points) {
  return static_cast<double>(points) * (trace_interval_ms / 1000);
}

}  // namespace corvane::analysis
