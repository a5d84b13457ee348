// A profile holds one value for each point of a line, such as the lateral offset of a wall, and
// NaN where there is none.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "base/numbers.h"

namespace corvane::track {

using Profile = std::vector<double>;

// Profiles and outlines are smoothed over this many points on either side.
inline constexpr ptrdiff_t smoothing_reach = 2;

// `index` taken around a loop of `count` points.
inline size_t wrap_index(ptrdiff_t index, size_t count) {
  const auto size = static_cast<ptrdiff_t>(count);
  const ptrdiff_t remainder = index % size;
  return static_cast<size_t>(remainder < 0 ? remainder + size : remainder);
}

// Calls `visit` with the values from `reach` before `centre` to `reach` after it: around the loop
// on a closed line, as far as there are any on an open one.
template <typename Values, typename Visit>
void visit_window(const Values& values, bool closed, size_t centre, ptrdiff_t reach, Visit visit) {
  const auto middle = static_cast<ptrdiff_t>(centre);
  for (ptrdiff_t i = middle - reach; i <= middle + reach; ++i) {
    if (i >= 0 && i < std::ssize(values)) {
      visit(values[static_cast<size_t>(i)]);
    } else if (closed) {
      visit(values[wrap_index(i, values.size())]);
    }
  }
}

enum class Extreme { minimum, maximum };

// The extreme finite value within smoothing_reach of each point.
Profile window_extreme(std::span<const double> profile, bool closed, Extreme extreme);

// The runs of two or more consecutive indices whose values are finite. On a closed line a run
// carries on across the start.
std::vector<std::vector<size_t>> finite_runs(std::span<const double> profile, bool closed);

// The sign that the offsets of a line's left side have: +1 when most of the finite values of its
// left edge are not negative, else -1.
double side_sign(std::span<const double> left_edge);

}  // namespace corvane::track
