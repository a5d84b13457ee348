/*
 * Measures and reshapes lines of points. line_from_points stores running distances and a bounding
 * box for each stretch of 32 segments; interpolation looks up the distances, and nearness searches
 * use the boxes to skip stretches that are too far away. Line comparison builds on both, placing
 * stations on one line and projecting them onto the other. The resampling functions filter raw
 * points first, then smooth and simplify them or space them evenly.
 */
#include "track/geometry.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "track/profile.h"

namespace corvane::track {
namespace {

constexpr double degenerate = 1e-12;
constexpr double same_point_m = 1e-6;
constexpr size_t stretch_segments = 32;
constexpr size_t min_points_to_smooth = 5;

// Added to a search radius so that rounding never hides the segment that set it.
constexpr double search_slack_m = 1e-3;

// The nearest point of a segment, as a fraction from its start to its end. The offset stays
// squared so that comparing segments needs no square root.
struct Foot {
  double fraction = 0;
  double squared_offset = 0;
};

Foot foot_on_segment(Point start, Point end, Point position) {
  const Point segment = end - start;
  const double squared_length = dot(segment, segment);
  // A segment of almost no length is treated as its start point, which avoids dividing by zero.
  // From (0, 0) to (10, 0), the position (12, 3) gives 1.2, clamped to 1, and a squared offset of
  // 4 + 9 = 13.
  const double fraction =
      squared_length < degenerate
          ? 0
          : std::clamp(dot(position - start, segment) / squared_length, 0.0, 1.0);
  const Point offset = position - (start + segment * fraction);
  return {fraction, dot(offset, offset)};
}

// This is a coarse test: a box within reach may still hold no segment within reach, so callers
// must check the offsets themselves. A NaN coordinate compares false throughout and rules nothing
// out.
bool out_of_reach(const Box& box, Point position, double reach_m) {
  return position.x < box.min.x - reach_m || position.x > box.max.x + reach_m ||
         position.z < box.min.z - reach_m || position.z > box.max.z + reach_m;
}

// Calls `visit(segment, foot)`, in order, for the segments in [first, end) whose stretch comes
// within `reach_m` of the position. The reach is read again at every stretch, so that a visit
// may narrow it.
template <typename Visit>
void visit_segments_near(const TrackLine& line, size_t first, size_t end, Point position,
                         const double& reach_m, Visit visit) {
  for (size_t stretch = first / stretch_segments; stretch * stretch_segments < end; ++stretch) {
    if (out_of_reach(line.stretch_bounds[stretch], position, reach_m + search_slack_m)) {
      continue;
    }
    const size_t stretch_end = std::min(end, (stretch + 1) * stretch_segments);
    // The range may begin or end inside a stretch. For [40, 70) this visits 40 to 63 in stretch 1
    // and 64 to 69 in stretch 2.
    for (size_t k = std::max(first, stretch * stretch_segments); k < stretch_end; ++k) {
      visit(k, foot_on_segment(line.points[k], line.points[k + 1], position));
    }
  }
}

// A distance within which some segment of [first, end) is sure to lie.
double search_radius(const TrackLine& line, size_t first, size_t end, Point position) {
  double squared = infinity;
  // Each sampled point starts a segment of the range, so that segment is no farther away than the
  // point. Sampling one in 32 keeps this cheap while still giving a valid upper limit.
  for (size_t k = first; k < end; k += stretch_segments) {
    const Point offset = position - line.points[k];
    squared = std::min(squared, dot(offset, offset));
  }
  return std::sqrt(squared);
}

// The index of the point before `bound`, or 0.
size_t index_before(const TrackLine& line, std::vector<double>::const_iterator bound) {
  return static_cast<size_t>(std::max<ptrdiff_t>(bound - line.distances.begin() - 1, 0));
}

// The line must have at least one point.
Point interpolate(const TrackLine& line, double distance_m) {
  if (line.points.size() == 1) {
    return line.points.front();
  }
  const double along = std::clamp(distance_m, 0.0, line.length());
  // For distances 0, 10, 30 and a position of 15 this finds segment 1 and a fraction of 5 / 20. At
  // 30 the search runs off the end, and the cap keeps `k + 1` a valid index.
  const size_t k = std::min(index_before(line, std::ranges::upper_bound(line.distances, along)),
                            line.points.size() - 2);
  const double span = line.distances[k + 1] - line.distances[k];
  const double fraction = span < degenerate ? 0 : (along - line.distances[k]) / span;
  return line.points[k] + (line.points[k + 1] - line.points[k]) * fraction;
}

double mean_offset(const TrackLine& line, const TrackLine& other, size_t stations) {
  const std::vector<double> offsets = station_offsets(line, other, stations);
  // No stations means nothing was compared, which must not pass for a perfect match.
  if (offsets.empty()) {
    return infinity;
  }
  return std::accumulate(offsets.begin(), offsets.end(), 0.0) / static_cast<double>(offsets.size());
}

// The finite points whose gap to the last point kept is acceptable.
template <typename Accept>
std::vector<Point> keep_by_gap(std::span<const Point> points, Accept accept_gap) {
  std::vector<Point> kept;
  for (const Point point : points) {
    // The gap is measured from the last point kept, not the last one read, so small steps add up
    // until they are accepted. A point that is refused does not move the reference.
    if (is_finite(point) && (kept.empty() || accept_gap(distance(point, kept.back())))) {
      kept.push_back(point);
    }
  }
  return kept;
}

}  // namespace

TrackLine line_from_points(std::vector<Point> points) {
  TrackLine line;
  line.distances.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    // Each distance adds to the running length, so the points have to be handled in order.
    line.distances.push_back(i == 0 ? 0 : line.length() + distance(points[i], points[i - 1]));
  }
  for (size_t first = 0; first + 1 < points.size(); first += stretch_segments) {
    // One point more than segments, so neighbouring boxes share a point and no segment falls
    // between them.
    const size_t count = std::min(stretch_segments + 1, points.size() - first);
    line.stretch_bounds.push_back(Box::around(std::span(points).subspan(first, count)));
  }
  line.bounds = Box::around(points);
  // Moved last, because the boxes above still read the points.
  line.points = std::move(points);
  return line;
}

std::optional<Point> point_at_distance(const TrackLine& line, double distance_m) {
  if (line.points.empty()) {
    return std::nullopt;
  }
  return interpolate(line, distance_m);
}

std::vector<Point> line_stations(const TrackLine& line, size_t count) {
  if (line.points.empty()) {
    return {};
  }
  // Converted before subtracting, because a count of 0 would wrap around as an unsigned number. A
  // single station lands on the start of the line.
  const double intervals = std::max(static_cast<double>(count) - 1, 1.0);
  std::vector<Point> stations(count);
  for (size_t i = 0; i < count; ++i) {
    stations[i] = interpolate(line, static_cast<double>(i) * line.length() / intervals);
  }
  return stations;
}

std::optional<LineProjection> project_onto_line(const TrackLine& line, Point position,
                                                double from_m, double to_m) {
  // Steps back to the segment that contains `from_m`. With distances 0, 10, 20, 30 and a window
  // from 12 to 18, only segment 1 is searched. Segments are searched whole, so the result may lie
  // slightly outside the window.
  const size_t first = index_before(line, std::ranges::lower_bound(line.distances, from_m));
  // Refuses lines without a segment, windows that begin past the end of the line and, through the
  // negated comparison, a NaN `to_m`. After this the range holds at least one segment.
  if (first + 1 >= line.points.size() || !(line.distances[first] <= to_m)) {
    return std::nullopt;
  }
  const size_t last = index_before(line, std::ranges::upper_bound(line.distances, to_m));
  const size_t end = std::min(last + 1, line.points.size() - 1);

  size_t nearest = first;
  Foot best = foot_on_segment(line.points[first], line.points[first + 1], position);
  double reach_m = search_radius(line, first, end, position);
  visit_segments_near(line, first, end, position, reach_m, [&](size_t segment, Foot foot) {
    // Strictly less, so of equally near segments the earliest wins.
    if (foot.squared_offset < best.squared_offset) {
      nearest = segment;
      best = foot;
      // A stretch that lies farther away cannot hold a nearer segment.
      reach_m = std::fmin(reach_m, std::sqrt(foot.squared_offset));
    }
  });
  const double segment_m = distance(line.points[nearest], line.points[nearest + 1]);
  return LineProjection{.segment = nearest,
                        .along = line.distances[nearest] + segment_m * best.fraction,
                        .offset = std::sqrt(best.squared_offset)};
}

bool line_passes_within(const TrackLine& line, Point position, double radius_m) {
  // The emptiness check also protects the `size() - 1` below from wrapping around. A line of one
  // point has no segments and is never near.
  if (line.points.empty() || !is_finite(position) ||
      out_of_reach(line.bounds, position, radius_m)) {
    return false;
  }
  double squared = infinity;
  // Skipped stretches leave the minimum at infinity, which is enough here, as they lie beyond the
  // radius anyway.
  visit_segments_near(line, 0, line.points.size() - 1, position, radius_m,
                      [&](size_t, Foot foot) { squared = std::min(squared, foot.squared_offset); });
  return std::sqrt(squared) < radius_m;
}

std::vector<double> station_offsets(const TrackLine& line, const TrackLine& other,
                                    size_t stations) {
  std::vector<double> offsets;
  for (const Point station : line_stations(line, stations)) {
    const auto projection = project_onto_line(other, station);
    // A line without segments or a NaN offset counts as infinitely far, so one such station makes
    // the mean infinite too.
    offsets.push_back(projection && !std::isnan(projection->offset) ? projection->offset
                                                                    : infinity);
  }
  return offsets;
}

double line_mismatch(const TrackLine& a, const TrackLine& b, size_t stations) {
  // Measured both ways because a short line lying on part of a long one has small offsets in one
  // direction only. Means of 2 and 6 give 4.
  return (mean_offset(a, b, stations) + mean_offset(b, a, stations)) * 0.5;
}

std::vector<Point> resample_points(std::span<const Point> path, double min_gap_m, double max_gap_m,
                                   double tolerance_m) {
  const std::vector<Point> kept =
      keep_by_gap(path, [&](double gap_m) { return gap_m >= min_gap_m && gap_m <= max_gap_m; });
  std::vector<Point> smoothed = kept;
  if (kept.size() >= min_points_to_smooth) {
    for (size_t i = 1; i + 1 < kept.size(); ++i) {
      // Reads from `kept`, so points already smoothed do not affect the next ones. Offsets of 0,
      // 4, 0 turn the middle into 2, and both ends stay in place.
      smoothed[i] = (kept[i - 1] + kept[i] * 2 + kept[i + 1]) * 0.25;
    }
  }
  return simplify_line(smoothed, tolerance_m);
}

std::vector<Point> simplify_line(std::span<const Point> points, double tolerance_m) {
  if (points.size() < 3) {
    return {points.begin(), points.end()};
  }
  // Chords are settled from the start of the line on, so kept points come out in order.
  std::vector<Point> kept{points.front()};
  size_t start = 0;
  // A stack whose top is the end of the chord being tested from `start`; the ends below it wait
  // for their turn.
  std::vector<size_t> chord_ends{points.size() - 1};
  while (!chord_ends.empty()) {
    const size_t end = chord_ends.back();
    size_t farthest = start;
    double squared = 0;
    for (size_t i = start + 1; i < end; ++i) {
      const Foot foot = foot_on_segment(points[start], points[end], points[i]);
      if (foot.squared_offset > squared) {
        farthest = i;
        squared = foot.squared_offset;
      }
    }
    // Splits the chord at its farthest point, or accepts it and moves on. For (0, 0), (5, 3), (10,
    // 0) and a tolerance of 1 the middle is 3 off, so it is kept. The tolerance must not be
    // negative, or a straight chord would be split at its own start forever.
    if (std::sqrt(squared) > tolerance_m) {
      chord_ends.push_back(farthest);
    } else {
      kept.push_back(points[end]);
      start = end;
      chord_ends.pop_back();
    }
  }
  return kept;
}

std::vector<Point> resample_evenly(std::span<const Point> points, bool closed, double spacing_m) {
  std::vector<Point> distinct =
      keep_by_gap(points, [](double gap_m) { return gap_m > same_point_m; });
  if (closed && distinct.size() >= 3) {
    // Repeating the first point gives the closing segment a share of the stations.
    distinct.push_back(distinct.front());
  }
  TrackLine line = line_from_points(std::move(distinct));
  if (spacing_m >= line.length()) {
    return std::move(line.points);
  }
  // Rounds to whole intervals, so the real spacing can differ: 100 m at 30 m becomes 3 intervals
  // of 33.3 m.
  const double intervals = std::max(std::round(line.length() / spacing_m), 2.0);
  // Checked before the conversion to an integer, since a spacing of 0 makes this infinite.
  if (intervals > max_resampled_points) {
    return {};
  }
  std::vector<Point> resampled = line_stations(line, static_cast<size_t>(intervals) + 1);
  if (closed) {
    resampled.pop_back();
  }
  return resampled;
}

std::vector<Point> line_normals(std::span<const Point> points, bool closed) {
  std::vector<Point> normals;
  normals.reserve(points.size());
  for (ptrdiff_t i = 0; i < std::ssize(points); ++i) {
    // The heading runs from the previous to the next point and is then turned a quarter: (1, 0)
    // gives the normal (0, 1). At the ends of an open line the point itself stands in for the
    // missing neighbour.
    const Point heading =
        point_at_index(points, closed, i + 1) - point_at_index(points, closed, i - 1);
    normals.push_back(unit({-heading.z, heading.x}));
  }
  return normals;
}

// Indices outside the range wrap around on a closed line and stop at the end points on an open
// one. There must be at least one point.
Point point_at_index(std::span<const Point> points, bool closed, ptrdiff_t index) {
  if (closed) {
    return points[wrap_index(index, points.size())];
  }
  return points[static_cast<size_t>(std::clamp<ptrdiff_t>(index, 0, std::ssize(points) - 1))];
}

}  // namespace corvane::track
