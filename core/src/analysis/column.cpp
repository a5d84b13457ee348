/*
 * Reads a trace channel so that values that are not finite take no part in its figures. The
 * extremes go through largest, each with its own measure, while first, last and mean scan the
 * values themselves. A Column holds a span and copies no values, so they must outlive it.
 */
#include "analysis/column.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvane::analysis {
namespace {

// Wrapped because std::isfinite is overloaded and cannot be passed to an algorithm by name.
bool is_finite(float value) {
  return std::isfinite(value);
}

// The largest finite `measure(value)`.
template <typename Measure>
std::optional<double> largest(std::span<const float> values, Measure measure) {
  // Stays infinite when no value is finite, which if_finite turns into nothing.
  float best = -std::numeric_limits<float>::infinity();
  for (const float value : values) {
    if (is_finite(value)) {
      best = std::max(best, measure(value));
    }
  }
  return if_finite(best);
}

}  // namespace

Column::Column(const LapTrace& trace, std::string_view name) {
  const auto values = trace_channel(trace, name);
  present_ = values.has_value();
  values_ = values.value_or(std::span<const float>());
}

std::optional<double> Column::at(size_t point) const {
  return if_finite((*this)[point]);
}

std::optional<double> Column::first() const {
  const auto found = std::ranges::find_if(values_, is_finite);
  return found == values_.end() ? std::nullopt : std::optional<double>(*found);
}

std::optional<double> Column::last() const {
  const auto found = std::find_if(values_.rbegin(), values_.rend(), is_finite);
  return found == values_.rend() ? std::nullopt : std::optional<double>(*found);
}

std::optional<double> Column::min() const {
  // The smallest value is the one whose negation is largest: 5, 3 and 4 give -3, and so 3.
  const auto negated = largest(values_, [](float value) { return -value; });
  return negated ? std::optional(-*negated) : std::nullopt;
}

std::optional<double> Column::max() const {
  return largest(values_, [](float value) { return value; });
}

std::optional<double> Column::max_abs() const {
  return largest(values_, [](float value) { return std::abs(value); });
}

std::optional<double> Column::mean() const {
  double sum = 0;
  size_t count = 0;
  for (const float value : values_) {
    if (is_finite(value)) {
      sum += value;
      ++count;
    }
  }
  // Gaps are left out of the count as well: 70, a gap, 90 and 80 average 80.
  return count == 0 ? std::nullopt : std::optional(sum / static_cast<double>(count));
}

}  // namespace corvane::analysis
