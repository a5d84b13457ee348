/*
 * Turns a rough trace into evenly spaced points and decides whether it is a loop. Both outline
 * functions go through join_ends and then resample; normalize_outline also bridges a missing
 * straight and smooths. close_outline_gap handles larger holes by borrowing points from a second
 * lap, and its result still has to be normalized to become an Outline.
 */
#include "track/outline.h"

#include <algorithm>
#include <ranges>

#include "track/geometry.h"
#include "track/profile.h"

namespace corvane::track {
namespace {

constexpr double spacing_m = 3;
constexpr double smoothing_spacing_m = 1;
constexpr size_t smoothing_window = 2 * smoothing_reach + 1;

constexpr double max_missing_straight_m = 350;
constexpr double heading_base_m = 40;
constexpr double aligned_cosine = 0.966;  // About 15 degrees.

constexpr double max_missing_stretch_m = 600;
constexpr double on_outline_m = 8;

// Decides whether the points form a loop, and if so drops those that run into its start.
Outline join_ends(std::span<const Point> points) {
  const bool closed =
      points.size() > min_circuit_points && distance(points.front(), points.back()) < loop_gap_m;
  // Points within one spacing of the start would leave a cramped last step, or a zero one for a
  // repeated first point. The size test keeps at least min_circuit_points of them.
  while (closed && points.size() > min_circuit_points &&
         distance(points.front(), points.back()) < spacing_m) {
    points = points.first(points.size() - 1);
  }
  return {{points.begin(), points.end()}, closed};
}

// The direction in which a line leaves its first point.
template <typename Points>
std::optional<Point> leaving_direction(const Points& points) {
  const Point origin = points.front();
  // Measuring to the first point more than 40 m away, not to the neighbour, keeps jitter in the
  // trace from turning the direction. A line that stays within that distance has none.
  const auto away = std::ranges::find_if(
      points, [&](Point point) { return distance(point, origin) > heading_base_m; });
  if (away == points.end()) {
    return std::nullopt;
  }
  return unit(*away - origin);
}

// Whether both ends point along the gap between them.
bool lacks_only_a_straight(std::span<const Point> points) {
  if (points.size() <= min_circuit_points) {
    return false;
  }
  const Point gap = points.front() - points.back();
  // Written as a negated range so that a NaN distance is rejected too.
  if (!(norm(gap) >= loop_gap_m && norm(gap) <= max_missing_straight_m)) {
    return false;
  }
  const auto onwards = leaving_direction(points);
  const auto backwards = leaving_direction(std::views::reverse(points));
  // The gap vector runs from the last point to the first, in driving order. The start must leave
  // along it, while the view from the end looks back down the line and so must point against it,
  // hence the minus sign.
  return onwards && backwards && dot(*onwards, unit(gap)) > aligned_cosine &&
         -dot(*backwards, unit(gap)) > aligned_cosine;
}

std::vector<Point> smooth(const std::vector<Point>& points, bool closed) {
  std::vector<Point> smoothed = points;
  if (points.size() <= smoothing_window) {
    return smoothed;
  }
  // On an open line the window would reach past the ends, so the outermost smoothing_reach points
  // stay where they are. Averages read the unsmoothed input, so earlier results do not feed into
  // later ones.
  const size_t fixed_ends = closed ? 0 : smoothing_reach;
  for (size_t i = fixed_ends; i + fixed_ends < points.size(); ++i) {
    Point sum;
    visit_window(points, closed, i, smoothing_reach, [&](Point point) { sum = sum + point; });
    smoothed[i] = sum / smoothing_window;
  }
  return smoothed;
}

// The one stretch of the loop `path` that lies off `line`; empty when there is none, or several.
std::vector<Point> only_stretch_off(const TrackLine& line, std::span<const Point> path) {
  std::vector<bool> off;
  for (const Point point : path) {
    const auto projection = project_onto_line(line, point);
    off.push_back(!projection || projection->offset > on_outline_m);
  }
  std::vector<size_t> starts;
  for (size_t i = 0; i < path.size(); ++i) {
    // A stretch starts where an off point follows one on the line. The index wraps, so a stretch
    // across the path's own start counts once; a path entirely off the line has no start and gives
    // nothing.
    if (off[i] && !off[(i + path.size() - 1) % path.size()]) {
      starts.push_back(i);
    }
  }
  std::vector<Point> stretch;
  if (starts.size() == 1) {
    // Ends without a bound of its own because the point before the start is known to be on the
    // line.
    for (size_t i = starts.front(); off[i]; i = (i + 1) % path.size()) {
      stretch.push_back(path[i]);
    }
  }
  return stretch;
}

}  // namespace

Outline outline_of_lap(std::span<const Point> lap) {
  const auto [points, closed] = join_ends(lap);
  return {resample_evenly(points, closed, spacing_m), closed};
}

Outline normalize_outline(std::span<const Point> points) {
  std::vector<Point> lap(points.begin(), points.end());
  if (lacks_only_a_straight(lap)) {
    // Repeating the first point makes the ends meet, so join_ends reports a loop and drops the
    // repeat, and resampling then fills the gap with a straight.
    lap.push_back(lap.front());
  }
  const auto [joined, closed] = join_ends(lap);
  // Smoothing at a fixed 1 m spacing makes the window cover the same length of road however
  // densely the lap was traced.
  const std::vector<Point> fine = resample_evenly(joined, closed, smoothing_spacing_m);
  return {resample_evenly(smooth(smooth(fine, closed), closed), closed, spacing_m), closed};
}

std::optional<std::vector<Point>> close_outline_gap(std::span<const Point> base,
                                                    std::span<const Point> path) {
  if (base.size() < min_circuit_points || path.size() < min_circuit_points) {
    return std::nullopt;
  }
  const double gap_m = distance(base.front(), base.back());
  if (!(gap_m >= loop_gap_m && gap_m <= max_missing_stretch_m)) {
    return std::nullopt;
  }
  std::vector<Point> completed(base.begin(), base.end());
  std::vector<Point> missing = only_stretch_off(line_from_points(completed), path);
  if (missing.empty()) {
    return std::nullopt;
  }
  // The path may run the other way round, so the stretch is turned until it begins at the end of
  // the base.
  if (distance(missing.front(), base.back()) > distance(missing.back(), base.back())) {
    std::ranges::reverse(missing);
  }
  // Both joins are checked after turning, since a stretch off the line may lie elsewhere than in
  // the gap.
  if (distance(missing.front(), base.back()) > loop_gap_m ||
      distance(missing.back(), base.front()) > loop_gap_m) {
    return std::nullopt;
  }
  completed.insert(completed.end(), missing.begin(), missing.end());
  return completed;
}

}  // namespace corvane::track
