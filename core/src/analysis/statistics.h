#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace corvane::analysis {

// The median of the finite values; of an even number, the mean of the two in the middle.
std::optional<double> median(std::vector<double> values);

// The values must not be empty.
double mean(std::span<const double> values);

// The population standard deviation. The values must not be empty.
double standard_deviation(std::span<const double> values);

// One figure of every item that has it. `figure` is a member or a function, and may be optional.
template <typename Items, typename Figure>
std::vector<double> collect(const Items& items, Figure figure) {
  std::vector<double> values;
  for (const auto& item : items) {
    if (const std::optional<double> value = std::invoke(figure, item)) {
      values.push_back(*value);
    }
  }
  return values;
}

template <typename Items, typename Figure>
std::optional<double> median_of(const Items& items, Figure figure) {
  return median(collect(items, figure));
}

}  // namespace corvane::analysis
