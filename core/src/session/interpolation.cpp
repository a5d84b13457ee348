/*
 * Finds by binary search the segment that holds a key and blends the values at its two ends.
 */
#include "session/interpolation.h"

#include <algorithm>
#include <cmath>

namespace corvane::session {
namespace {

constexpr double degenerate_span = 1e-12;

}  // namespace

std::optional<double> interpolate(std::span<const double> keys, std::span<const double> values,
                                  double key) {
  const bool polyline = keys.size() >= 2 && keys.size() == values.size();
  if (!polyline || !(key >= keys.front() && key <= keys.back())) {
    return std::nullopt;
  }
  // Leaving out the first and last key keeps `to` between 1 and the last index, so a key equal to
  // the last one falls in the final segment.
  const auto after = std::upper_bound(keys.begin() + 1, keys.end() - 1, key);
  const auto to = static_cast<size_t>(after - keys.begin());
  const size_t from = to - 1;
  const double span = keys[to] - keys[from];
  const double share = std::abs(span) < degenerate_span ? 0.0 : (key - keys[from]) / span;
  return values[from] + (values[to] - values[from]) * share;
}

}  // namespace corvane::session
