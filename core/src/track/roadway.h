#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "track/outline.h"
#include "track/profile.h"
#include "track/surface_map.h"

namespace corvane::track {

// A centre line with the track's edges beside it. Every list has one value for each centre point.
struct Roadway {
  Outline centre;
  std::vector<Point> normals;
  Profile left;  // Offsets along the normals; none is absent.
  Profile right;
  double left_sign = -1;  // The sign that offsets to the left have.

  // The place `offset_m` along the normal of a centre point.
  Point beside(size_t index, double offset_m) const {
    return centre.points[index] + normals[index] * offset_m;
  }
};

// Edges from a survey, with a usual width where it has none.
Roadway surveyed_roadway(Outline centre, Profile left, Profile right);

// Edges 6 m from the line, and up to 12 m where the wheels have found tarmac or kerb out there.
Roadway learned_roadway(Outline centre, std::span<const SurfaceEntry> surface);

}  // namespace corvane::track
