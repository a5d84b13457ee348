// Lays a real-world circuit onto a line in a game's coordinates, to borrow its edges.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "track/point.h"
#include "track/world/pack.h"

namespace corvane::track {

struct WorldAlignment {
  double cos = 1;
  double sin = 0;
  Point translation;
  bool mirrored = false;
  bool reversed = false;  // The line runs against the circuit's own direction.
  double mean_error_m = 0;

  // Mirrors, rotates and moves a point of the circuit into the game's world.
  Point place(Point point) const;
};

// A circuit in the game's coordinates, in the order and with the sides of the driven direction.
struct WorldGeometry {
  std::vector<Point> centre;
  std::vector<Point> left;
  std::vector<Point> right;
  const WorldTrack* track = nullptr;  // Points into the pack.
};

// How `track` lies on the loop `line`, whatever its start and direction; none unless the two
// agree within a few metres all the way round.
std::optional<WorldAlignment> align_world_track(const WorldTrack& track,
                                                std::span<const Point> line);

// The circuit of the pack that fits the loop `line` best, if any fits.
std::optional<WorldGeometry> world_geometry(const WorldPack& pack, std::span<const Point> line);

}  // namespace corvane::track
