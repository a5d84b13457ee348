#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "track/point.h"

namespace corvane::track {

// Finds the points of a list that lie near a position by looking into a few square cells instead
// of at the whole list. The points must outlive the grid.
class PointGrid {
 public:
  explicit PointGrid(std::span<const Point> points);

  // The index of the nearest point at most `reach_m` away for which `accept(index)` holds.
  template <typename Accept>
  std::optional<size_t> nearest(Point position, double reach_m, Accept accept) const {
    std::optional<size_t> best;
    double best_m = infinity;
    double best_squared = infinity;
    find_near(position, reach_m, [&](size_t index, double squared) {
      // A point that is not nearer in squares is not nearer in metres, and takes no root.
      if (squared < best_squared) {
        const double distance_m = std::sqrt(squared);
        if (distance_m <= reach_m && distance_m < best_m && accept(index)) {
          best = index;
          best_m = distance_m;
          best_squared = squared;
        }
      }
      return false;
    });
    return best;
  }

  std::optional<size_t> nearest(Point position, double reach_m) const;

  // Whether some point lies less than `reach_m` away.
  bool any_within(Point position, double reach_m) const;

 private:
  static int32_t cell_of(double coordinate);
  std::span<const size_t> indices_in(int32_t cell_x, int32_t cell_z) const;

  // Offers every point of the cells within reach to `found(index, squared distance)` until it
  // says yes.
  template <typename Found>
  bool find_near(Point position, double reach_m, Found found) const {
    const int32_t last_x = cell_of(position.x + reach_m);
    const int32_t first_z = cell_of(position.z - reach_m);
    const int32_t last_z = cell_of(position.z + reach_m);
    for (int32_t x = cell_of(position.x - reach_m); x <= last_x; ++x) {
      for (int32_t z = first_z; z <= last_z; ++z) {
        for (const size_t index : indices_in(x, z)) {
          const Point offset = position - points_[index];
          if (found(index, dot(offset, offset))) {
            return true;
          }
        }
      }
    }
    return false;
  }

  std::span<const Point> points_;
  std::unordered_map<uint64_t, std::vector<size_t>> cells_;
};

}  // namespace corvane::track
