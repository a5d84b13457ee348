/*
 * Places boards by walking back along the centre line from each corner that find_corners reports,
 * then stepping sideways past the road's edge. Each corner takes one plan, either a confirmed one
 * for this circuit or the shared estimate, and the plan settles the distances and the side.
 * Distances become whole steps between centre line points, so a board is only as exact as their
 * mean spacing.
 */
#include "track/boards.h"

#include <algorithm>

#include "track/corners.h"

namespace corvane::track {
namespace {

constexpr double confirmed_reach_m = 120;
constexpr double clear_of_edge_m = 3;
constexpr double metres_per_foot = 0.3048;

const ConfirmedCorner& estimated_corner() {
  static const ConfirmedCorner corner{.boards = {150, 100, 50}};
  return corner;
}

// The sign of the offsets at which a corner's boards stand.
double board_sign(const ConfirmedCorner& plan, const Corner& corner, const Roadway& roadway) {
  if (plan.left) {
    return *plan.left ? roadway.left_sign : -roadway.left_sign;
  }
  // A positive turn bends towards positive offsets, so its outside is the negative side.
  return corner.turn_rad >= 0 ? -1 : 1;
}

// None when that lies before the start of an open line.
std::optional<Point> board_position(const Roadway& roadway, ptrdiff_t index, double sign) {
  if (index < 0 && !roadway.centre.closed) {
    return std::nullopt;
  }
  const size_t i = wrap_index(index, roadway.centre.points.size());
  // Picks the edge on the side of `sign`, so that the margin added below points away from the
  // road. An edge at -6 with sign -1 puts the board at -9.
  const bool on_left_edge = (roadway.left[i] >= 0) == (sign > 0);
  const double edge_m = on_left_edge ? roadway.left[i] : roadway.right[i];
  return roadway.beside(i, edge_m + clear_of_edge_m * sign);
}

}  // namespace

std::span<const ConfirmedCorner> confirmed_corners() {
  static const std::vector<ConfirmedCorner> corners{
      {.track = "gt7:d066e4",
       .near = {549.5, -635.6},
       .boards = {250, 200, 150, 100, 50},
       .left = true},
      {.track = "gt7:b1c9f8",
       .near = {549.5, -635.6},
       .boards = {250, 200, 150, 100, 50},
       .left = true},
  };
  return corners;
}

std::vector<BrakingBoard> place_braking_boards(std::optional<std::string_view> track_id,
                                               const Roadway& roadway,
                                               std::span<const ConfirmedCorner> confirmed) {
  const auto [corners, spacing_m] = find_corners(roadway.centre);
  std::vector<BrakingBoard> boards;
  uint16_t number = 0;
  for (const Corner& corner : corners) {
    ++number;
    // An absent track id equals no candidate's, so such a track gets estimates only. With several
    // matches the first in the list wins.
    const auto known = std::ranges::find_if(confirmed, [&](const ConfirmedCorner& candidate) {
      return candidate.track == track_id &&
             distance(candidate.near, roadway.centre.points[corner.entry]) < confirmed_reach_m;
    });
    const bool is_confirmed = known != confirmed.end();
    const ConfirmedCorner& plan = is_confirmed ? *known : estimated_corner();
    const double sign = board_sign(plan, corner, roadway);
    for (const uint16_t n : plan.boards) {
      // For 300 ft and points 3 m apart this is 91.44 / 3, rounded to 30 steps. A survey without
      // corners has a spacing of 0, but then the loop is not entered.
      const auto steps = std::lround(n * (plan.feet ? metres_per_foot : 1) / spacing_m);
      const auto position =
          board_position(roadway, static_cast<ptrdiff_t>(corner.entry) - steps, sign);
      if (position) {
        boards.push_back({.n = n,
                          .feet = plan.feet,
                          .x = round_metres(position->x),
                          .z = round_metres(position->z),
                          .left = sign == roadway.left_sign,
                          .corner = number,
                          .entry_m = round_metres(corner.entry_m),
                          .source = is_confirmed ? BoardSource::confirmed : BoardSource::estimated,
                          .reference = plan.reference});
      }
    }
  }
  return boards;
}

}  // namespace corvane::track
