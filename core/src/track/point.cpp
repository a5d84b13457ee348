/*
 * Bounds lists of points, converts them between exact and stored form, and reads and writes both
 * forms as JSON pairs. Rounding happens in round_points only: reading a StoredPoint narrows to
 * float but does not round to a decimetre.
 */
#include "track/point.h"

#include <algorithm>
#include <tuple>

#include "base/json.h"

namespace corvane::track {

// Each coordinate counts by itself, so a point (NaN, 3) still widens the box along z. An empty
// list gives the empty box.
Box Box::around(std::span<const Point> points) {
  Box box;
  for (const Point point : points) {
    // std::min and std::max keep their first argument when the second is not a number.
    box.min = {std::min(box.min.x, point.x), std::min(box.min.z, point.z)};
    box.max = {std::max(box.max.x, point.x), std::max(box.max.z, point.z)};
  }
  return box;
}

std::vector<StoredPoint> round_points(std::span<const Point> points) {
  std::vector<StoredPoint> rounded(points.size());
  std::ranges::transform(points, rounded.begin(), round_point);
  return rounded;
}

std::vector<Point> widen_points(std::span<const StoredPoint> points) {
  std::vector<Point> widened(points.size());
  std::ranges::transform(points, widened.begin(),
                         [](StoredPoint point) { return Point{point.x, point.z}; });
  return widened;
}

void json_write(json::Writer& writer, Point point) {
  writer.value(std::pair(point.x, point.z));
}

void json_write(json::Writer& writer, StoredPoint point) {
  writer.value(std::pair(point.x, point.z));
}

// TRY returns before the assignment, so a value that cannot be read leaves `point` as it was.
Status json_read(const json::Value& value, Point& point) {
  std::tie(point.x, point.z) = TRY(json::from_value<std::pair<double, double>>(value));
  return {};
}

Status json_read(const json::Value& value, StoredPoint& point) {
  std::tie(point.x, point.z) = TRY(json::from_value<std::pair<float, float>>(value));
  return {};
}

}  // namespace corvane::track
