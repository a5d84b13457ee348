#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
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
  // A point's cell, as a key that orders the cells by column and then by row.
  struct Entry {
    uint64_t key;
    size_t index;
  };

  static int32_t cell_of(double coordinate);
  static uint64_t cell_key(int32_t cell_x, int32_t cell_z);
  std::vector<Entry>::const_iterator first_at_or_after(uint64_t key) const;

  // Offers every point of the cells within reach to `found(index, squared distance)` until it
  // says yes, column by column, each column's cells in order and each cell's points in order.
  template <typename Found>
  bool find_near(Point position, double reach_m, Found found) const {
    const int32_t last_x = cell_of(position.x + reach_m);
    const int32_t first_z = cell_of(position.z - reach_m);
    const int32_t last_z = cell_of(position.z + reach_m);
    for (int32_t x = cell_of(position.x - reach_m); x <= last_x; ++x) {
      const uint64_t last_key = cell_key(x, last_z);
      for (auto entry = first_at_or_after(cell_key(x, first_z));
           entry != entries_.end() && entry->key <= last_key; ++entry) {
        const Point offset = position - points_[entry->index];
        if (found(entry->index, dot(offset, offset))) {
          return true;
        }
      }
    }
    return false;
  }

  std::span<const Point> points_;
  // By key, and the points of one cell in the order of the list.
  std::vector<Entry> entries_;
};

}  // namespace corvane::track
