/*
 * Basic statistics for lap figures, each computed in double precision over the values in hand.
 */
#include "analysis/statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace corvane::analysis {

std::optional<double> median(std::vector<double> values) {
  // Must precede the sort: NaN has no order, and sorting with it is undefined.
  std::erase_if(values, [](double value) { return !std::isfinite(value); });
  if (values.empty()) {
    return std::nullopt;
  }
  std::ranges::sort(values);
  const size_t middle = values.size() / 2;
  // Of 1, 2, 4 and 9, `middle` is 2 and the median (2 + 4) / 2 = 3.
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) * 0.5;
}

double mean(std::span<const double> values) {
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// Sums in the order given, which can change the last digit.
double standard_deviation(std::span<const double> values) {
  const double centre = mean(values);
  double squares = 0;
  for (const double value : values) {
    squares += (value - centre) * (value - centre);
  }
  return std::sqrt(squares / static_cast<double>(values.size()));
}

}  // namespace corvane::analysis
