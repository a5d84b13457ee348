/*
 * Builds a centre line with an edge offset on each side for every point. Surveyed edges keep their
 * values and only have their gaps filled, while learned edges start at the usual width and are
 * pushed outwards by the surface cells near each point.
 */
#include "track/roadway.h"

#include <algorithm>
#include <utility>

#include "track/geometry.h"
#include "track/point_grid.h"

namespace corvane::track {
namespace {

constexpr double usual_half_width_m = 6;
constexpr double max_learned_half_width_m = 12;

void fill_absent(Profile& edge, double offset_m) {
  std::ranges::replace_if(edge, [](double value) { return !std::isfinite(value); }, offset_m);
}

}  // namespace

Roadway surveyed_roadway(Outline centre, Profile left, Profile right) {
  // Read before the gaps are filled, since both fills depend on it: with a negative sign, gaps
  // become -6 on the left and 6 on the right.
  const double left_sign = side_sign(left);
  fill_absent(left, usual_half_width_m * left_sign);
  fill_absent(right, -usual_half_width_m * left_sign);
  std::vector<Point> normals = line_normals(centre.points, centre.closed);
  return {std::move(centre), std::move(normals), std::move(left), std::move(right), left_sign};
}

Roadway learned_roadway(Outline centre, std::span<const SurfaceEntry> surface) {
  std::vector<Point> normals = line_normals(centre.points, centre.closed);
  Profile left(normals.size(), -usual_half_width_m);
  Profile right(normals.size(), usual_half_width_m);
  const PointGrid grid(centre.points);
  for (const auto& [cell, bits] : surface) {
    if ((bits & (tarmac_bit | kerb_bit)) == 0) {
      continue;
    }
    if (const auto i = grid.nearest(cell.centre(), max_learned_half_width_m)) {
      const double offset_m = dot(cell.centre() - centre.points[*i], normals[*i]);
      // Reaches the outer side of the cell, not its centre: 8 m gives 8.75 m, and 11.8 m is held
      // at 12 m. An offset of 4 m gives 4.75 m, which leaves the usual 6 m in place.
      const double far_side_m =
          std::min(std::abs(offset_m) + surface_cell_m / 2, max_learned_half_width_m);
      if (offset_m < 0) {
        left[*i] = std::min(left[*i], -far_side_m);
      } else {
        right[*i] = std::max(right[*i], far_side_m);
      }
    }
  }
  // Left offsets are negative, so the minimum is the widest.
  left = window_extreme(left, centre.closed, Extreme::minimum);
  right = window_extreme(right, centre.closed, Extreme::maximum);
  return {std::move(centre), std::move(normals), std::move(left), std::move(right)};
}

}  // namespace corvane::track
