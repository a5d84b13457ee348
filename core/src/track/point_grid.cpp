#include "track/point_grid.h"

#include <algorithm>

namespace corvane::track {
namespace {

constexpr double cell_m = 20;

// Everything beyond shares the outermost cell, which leaves room to count past it.
constexpr int32_t outermost_cell = 1'000'000'000;

}  // namespace

PointGrid::PointGrid(std::span<const Point> points) : points_(points) {
  entries_.reserve(points.size());
  for (size_t i = 0; i < points.size(); ++i) {
    entries_.push_back({cell_key(cell_of(points[i].x), cell_of(points[i].z)), i});
  }
  std::ranges::stable_sort(entries_, {}, &Entry::key);
}

std::optional<size_t> PointGrid::nearest(Point position, double reach_m) const {
  return nearest(position, reach_m, [](size_t) { return true; });
}

bool PointGrid::any_within(Point position, double reach_m) const {
  return find_near(position, reach_m,
                   [&](size_t, double squared) { return std::sqrt(squared) < reach_m; });
}

int32_t PointGrid::cell_of(double coordinate) {
  return std::clamp(saturate<int32_t>(std::floor(coordinate / cell_m)), -outermost_cell,
                    outermost_cell);
}

// The sign bits flipped, so that the keys order as the cells do.
uint64_t PointGrid::cell_key(int32_t cell_x, int32_t cell_z) {
  constexpr uint32_t sign = 1U << 31U;
  return uint64_t{static_cast<uint32_t>(cell_x) ^ sign} << 32U |
         (static_cast<uint32_t>(cell_z) ^ sign);
}

std::vector<PointGrid::Entry>::const_iterator PointGrid::first_at_or_after(uint64_t key) const {
  return std::ranges::lower_bound(entries_, key, {}, &Entry::key);
}

}  // namespace corvane::track
