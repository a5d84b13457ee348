/*
 * Works on profiles with gaps: finds the extremes around each point, the unbroken stretches and
 * the sign of the left side. Values that are not finite are left out throughout.
 */
#include "track/profile.h"

#include <algorithm>
#include <cmath>

namespace corvane::track {

Profile window_extreme(std::span<const double> profile, bool closed, Extreme extreme) {
  // A point with no finite value in its window keeps no_value.
  Profile result(profile.size(), no_value);
  for (size_t i = 0; i < profile.size(); ++i) {
    visit_window(profile, closed, i, smoothing_reach, [&](double value) {
      if (std::isfinite(value)) {
        result[i] =
            extreme == Extreme::minimum ? std::fmin(result[i], value) : std::fmax(result[i], value);
      }
    });
  }
  return result;
}

std::vector<std::vector<size_t>> finite_runs(std::span<const double> profile, bool closed) {
  std::vector<std::vector<size_t>> runs;
  for (size_t i = 0; i < profile.size(); ++i) {
    if (!std::isfinite(profile[i])) {
      continue;
    }
    if (runs.empty() || runs.back().back() + 1 != i) {
      runs.emplace_back();
    }
    runs.back().push_back(i);
  }
  // With indices 2 and 3 of six missing, the runs {0, 1} and {4, 5} become {4, 5, 0, 1}, in
  // driving order across the start. This has to precede the removal of short runs, or a lone 5 and
  // a lone 0 would be lost instead of joined.
  if (closed && runs.size() > 1 && std::isfinite(profile.front()) &&
      std::isfinite(profile.back())) {
    runs.back().insert(runs.back().end(), runs.front().begin(), runs.front().end());
    runs.erase(runs.begin());
  }
  std::erase_if(runs, [](const auto& run) { return run.size() < 2; });
  return runs;
}

double side_sign(std::span<const double> left_edge) {
  const auto finite =
      std::ranges::count_if(left_edge, [](double offset) { return std::isfinite(offset); });
  const auto negative = std::ranges::count_if(
      left_edge, [](double offset) { return std::isfinite(offset) && offset < 0; });
  // A tie gives -1, and so does an edge without finite values, since 0 < 0 is false.
  return 2 * negative < finite ? 1 : -1;
}

}  // namespace corvane::track
