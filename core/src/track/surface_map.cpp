/*
 * Collects what the wheels touched into a grid of ground cells, and turns that grid into text,
 * back again, and into markers. Marks and merges both go through one helper that adds bits to a
 * cell and enforces the size limit, so a cell gathers surfaces and never loses one. Text and
 * markers are made from a sorted list, because the order of the hash map is not fixed.
 */
#include "track/surface_map.h"

#include <algorithm>
#include <utility>

#include "base/encoding.h"

namespace corvane::track {
namespace {

constexpr double front_axle_m = 1.3;
constexpr double rear_axle_m = -1.2;
constexpr double half_track_m = 0.8;

// By the code of a surface channel: unknown, tarmac, kerb, dirt, grass, sand, snow.
constexpr auto bits_by_code = std::to_array<SurfaceBits>(
    {0, tarmac_bit, kerb_bit, dirt_or_snow_bit, grass_bit, sand_bit, dirt_or_snow_bit});

// Tarmac is left out on purpose, so a cell with nothing else gets no marker.
constexpr std::array most_telling_first{kerb_bit, sand_bit, grass_bit, dirt_or_snow_bit};
constexpr SurfaceBits known_bits = 0x1F;

constexpr double cell_limit = std::numeric_limits<int16_t>::max();
constexpr size_t stored_cell_bytes = 5;

// The fraction is dropped, so 2.9 counts as 2, kerb. A code beyond the table gives no bits.
SurfaceBits bits_of(double code) {
  const auto index = saturate<size_t>(code);
  return index < bits_by_code.size() ? bits_by_code[index] : 0;
}

std::vector<SurfaceEntry> sorted_cells(const SurfaceMap& map) {
  std::vector<SurfaceEntry> cells(map.begin(), map.end());
  std::ranges::sort(cells);
  return cells;
}

void add_bits(SurfaceMap& map, SurfaceCell cell, SurfaceBits bits) {
  // The lookup matters only when the map is full: known cells still gain bits, new ones are
  // dropped.
  if (map.size() < max_surface_cells || map.contains(cell)) {
    map[cell] |= bits;
  }
}

}  // namespace

void mark_wheel_surfaces(SurfaceMap& map, Point position, Point forward, Point side,
                         const std::array<double, 4>& codes) {
  for (size_t wheel = 0; wheel < codes.size(); ++wheel) {
    // Wheels 0 and 1 are at the front, and even numbers are on the left.
    const Point axle = position + forward * (wheel < 2 ? front_axle_m : rear_axle_m);
    const Point contact = axle + side * (wheel % 2 == 0 ? half_track_m : -half_track_m);
    surface_map_mark(map, contact, bits_of(codes[wheel]));
  }
}

void surface_map_mark(SurfaceMap& map, Point point, SurfaceBits bits) {
  // Floor, not truncation, which would put -0.4 m and 0.4 m in the same cell 0.
  const double x = std::floor(point.x / surface_cell_m);
  const double z = std::floor(point.z / surface_cell_m);
  // Checked before the casts, as converting a double beyond 16 bits is undefined. NaN fails the
  // comparisons too, and refusing zero bits keeps empty cells out of the map.
  if (bits != 0 && std::abs(x) < cell_limit && std::abs(z) < cell_limit) {
    add_bits(map, {static_cast<int16_t>(x), static_cast<int16_t>(z)}, bits);
  }
}

void surface_map_merge(SurfaceMap& destination, const SurfaceMap& source) {
  for (const auto& [cell, bits] : source) {
    add_bits(destination, cell, bits);
  }
}

std::string surface_map_to_base64(const SurfaceMap& map) {
  const std::vector<SurfaceEntry> cells = sorted_cells(map);
  Bytes bytes;
  bytes.reserve(cells.size() * stored_cell_bytes);
  for (const auto& [cell, bits] : cells) {
    append_le(bytes, cell.x);
    append_le(bytes, cell.z);
    append_le(bytes, bits);
  }
  return to_base64(bytes);
}

SurfaceMap surface_map_from_base64(std::string_view text) {
  const std::vector<SurfaceEntry> cells = surface_cells_from_base64(text);
  return {cells.begin(), cells.end()};
}

std::vector<SurfaceEntry> surface_cells_from_base64(std::string_view text) {
  const Bytes bytes = from_base64(text).value_or(Bytes());
  // Whole cells only: 7 bytes hold one cell, and the last 2 are ignored.
  const size_t count = std::min(bytes.size() / stored_cell_bytes, max_surface_cells);
  std::vector<SurfaceEntry> cells;
  cells.reserve(count);
  for (size_t at = 0; at < count * stored_cell_bytes; at += stored_cell_bytes) {
    if (const SurfaceBits bits = bytes[at + 4] & known_bits; bits != 0) {
      cells.push_back({{load_le<int16_t>(bytes, at), load_le<int16_t>(bytes, at + 2)}, bits});
    }
  }
  // A text that we wrote is in order already.
  if (!std::ranges::is_sorted(cells, {}, &SurfaceEntry::first)) {
    // Stable, so that equal cells keep the order of the text, which the step below relies on.
    std::ranges::stable_sort(cells, {}, &SurfaceEntry::first);
  }
  // Of a cell given twice, the later bits count.
  size_t kept = 0;
  // Compacts in place; `kept` never passes the entry being read. The later bits replace the
  // earlier ones and are not combined with them.
  for (const SurfaceEntry& entry : cells) {
    if (kept > 0 && cells[kept - 1].first == entry.first) {
      cells[kept - 1].second = entry.second;
    } else {
      cells[kept++] = entry;
    }
  }
  cells.resize(kept);
  return cells;
}

std::vector<SurfaceMarker> surface_markers(const SurfaceMap& map) {
  return surface_markers(sorted_cells(map));
}

std::vector<SurfaceMarker> surface_markers(std::span<const SurfaceEntry> cells) {
  std::vector<SurfaceMarker> markers;
  for (const auto& [cell, bits] : cells) {
    const auto* const kind = std::ranges::find_if(
        most_telling_first, [&](SurfaceBits bit) { return (bits & bit) != 0; });
    if (kind != most_telling_first.end()) {
      markers.push_back({cell.centre(), *kind});
    }
  }
  return markers;
}

}  // namespace corvane::track
