// Which surfaces the wheels met where: the kerbs, grass and sand of a circuit, learned by driving.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "track/point.h"

namespace corvane::track {

// The bits of a cell's mask, as track files store them.
using SurfaceBits = uint8_t;
inline constexpr SurfaceBits tarmac_bit = 0x01;
inline constexpr SurfaceBits kerb_bit = 0x02;
inline constexpr SurfaceBits grass_bit = 0x04;
inline constexpr SurfaceBits sand_bit = 0x08;
inline constexpr SurfaceBits dirt_or_snow_bit = 0x10;

inline constexpr double surface_cell_m = 1.5;

// A full map still learns about the cells it has, but takes no new ones.
inline constexpr size_t max_surface_cells = 400'000;

// A square of ground, counted in cells from the origin.
struct SurfaceCell {
  int16_t x = 0;
  int16_t z = 0;

  Point centre() const { return Point{x + 0.5, z + 0.5} * surface_cell_m; }
  friend auto operator<=>(SurfaceCell, SurfaceCell) = default;

  struct Hash {
    size_t operator()(SurfaceCell cell) const noexcept {
      return size_t{static_cast<uint16_t>(cell.x)} << 16U | static_cast<uint16_t>(cell.z);
    }
  };
};

// Every cell has at least one bit set. Change it only through the functions below.
using SurfaceMap = std::unordered_map<SurfaceCell, SurfaceBits, SurfaceCell::Hash>;

// A cell of a map with its bits. In a list of them, each cell comes once and in order.
using SurfaceEntry = std::pair<SurfaceCell, SurfaceBits>;

// A cell worth drawing: its centre, and the one bit that says most about it.
struct SurfaceMarker {
  Point position;
  SurfaceBits kind = 0;
};

// Marks the ground under the four wheels. `codes` are the values of the surface channels, front
// left to rear right. `forward` and `side` (to the left) are unit vectors; a zero `side` puts both
// wheels of an axle on the car's centre line.
void mark_wheel_surfaces(SurfaceMap& map, Point position, Point forward, Point side,
                         const std::array<double, 4>& codes);

// Points more than about 49 km from the origin are ignored.
void surface_map_mark(SurfaceMap& map, Point point, SurfaceBits bits);

void surface_map_merge(SurfaceMap& destination, const SurfaceMap& source);

// The `surface` text of a track record: the cells in order, each as x and z (16 bits, little
// endian) and the mask.
std::string surface_map_to_base64(const SurfaceMap& map);

// A damaged text gives an empty map.
SurfaceMap surface_map_from_base64(std::string_view text);

// The same map as a list, for reading only.
std::vector<SurfaceEntry> surface_cells_from_base64(std::string_view text);

// A marker for every cell that is more than tarmac, sorted by x, then z.
std::vector<SurfaceMarker> surface_markers(const SurfaceMap& map);
std::vector<SurfaceMarker> surface_markers(std::span<const SurfaceEntry> cells);

}  // namespace corvane::track
