#include "track/point_grid.h"

#include <algorithm>

namespace corvane::track {
namespace {

constexpr double cell_m = 20;

// Everything beyond shares the outermost cell, which leaves room to count past it.
constexpr int32_t outermost_cell = 1'000'000'000;

uint64_t cell_key(int32_t cell_x, int32_t cell_z) {
  return uint64_t{static_cast<uint32_t>(cell_x)} << 32U | static_cast<uint32_t>(cell_z);
}

}  // namespace

PointGrid::PointGrid(std::span<const Point> points) : points_(points) {
  for (size_t i = 0; i < points.size(); ++i) {
    cells_[cell_key(cell_of(points[i].x), cell_of(points[i].z))].push_back(i);
  }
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

std::span<const size_t> PointGrid::indices_in(int32_t cell_x, int32_t cell_z) const {
  const auto cell = cells_.find(cell_key(cell_x, cell_z));
  if (cell == cells_.end()) {
    return {};
  }
  return cell->second;
}

}  // namespace corvane::track
