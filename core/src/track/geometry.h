// A circuit as a polyline, and the questions asked of it. Every function is pure.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "track/point.h"

namespace corvane::track {

// A polyline with the distance driven up to each point. Made by line_from_points and only read
// afterwards. Consecutive points may be equal.
struct TrackLine {
  std::vector<Point> points;
  std::vector<double> distances;
  Box bounds;
  // A box around each stretch of consecutive segments, so that a search can pass over most of
  // the line.
  std::vector<Box> stretch_bounds;

  double length() const { return distances.empty() ? 0 : distances.back(); }
};

struct LineProjection {
  size_t segment = 0;  // The nearest segment, from this point to the next.
  double along = 0;    // Metres from the start of the line to the foot of the projection.
  double offset = 0;   // Metres from the position to the foot; never negative.
};

TrackLine line_from_points(std::vector<Point> points);

// The distance is clamped to the line. None only for a line without points.
std::optional<Point> point_at_distance(const TrackLine& line, double distance_m);

// `count` evenly spaced points, the first at the start of the line and the last at its end.
std::vector<Point> line_stations(const TrackLine& line, size_t count);

// The nearest place on the segments from the one that holds `from_m` to the last that starts at
// or before `to_m`; of equally near segments the earliest. None when there is no such segment.
std::optional<LineProjection> project_onto_line(const TrackLine& line, Point position,
                                                double from_m = -infinity, double to_m = infinity);

// Whether the projection's offset would be below `radius_m`, at a fraction of its cost.
bool line_passes_within(const TrackLine& line, Point position, double radius_m);

// How far each of `stations` stations of `line` lies from `other`: infinite without a projection.
std::vector<double> station_offsets(const TrackLine& line, const TrackLine& other, size_t stations);

// The mean distance between two lines in metres, measured both ways and blind to direction.
// Infinite when either has fewer than two points.
double line_mismatch(const TrackLine& a, const TrackLine& b, size_t stations);

// Cleans a driven path into a line: keeps the finite points that lie between the two gaps from
// the last one kept, smooths them once and simplifies the result.
std::vector<Point> resample_points(std::span<const Point> path, double min_gap_m, double max_gap_m,
                                   double tolerance_m);

// Douglas-Peucker: drops the points that lie within the tolerance of the line that remains.
std::vector<Point> simplify_line(std::span<const Point> points, double tolerance_m);

// No circuit needs more; coordinates that ask for more come from a damaged or hostile file.
inline constexpr double max_resampled_points = 1'000'000;

// Points about `spacing_m` apart along the polyline; a closed one does not repeat its start.
// Empty when that would take more than max_resampled_points.
std::vector<Point> resample_evenly(std::span<const Point> points, bool closed, double spacing_m);

// The unit vector (-dz, dx) at each point. A lateral offset stands for point + normal * offset.
std::vector<Point> line_normals(std::span<const Point> points, bool closed);

// The index wraps on a closed line and is clamped on an open one. `points` must not be empty.
Point point_at_index(std::span<const Point> points, bool closed, ptrdiff_t index);

}  // namespace corvane::track
