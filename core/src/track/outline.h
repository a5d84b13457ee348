// Turns a roughly traced lap into the evenly spaced centre line that packs and maps are laid along.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "track/point.h"

namespace corvane::track {

// Fewer points than this do not describe a circuit.
inline constexpr size_t min_circuit_points = 10;

// A line whose ends are nearer than this is a loop.
inline constexpr double loop_gap_m = 40;

// A centre line in driving order. A closed one does not repeat its first point at the end.
struct Outline {
  std::vector<Point> points;
  bool closed = false;
};

// A learned lap at the spacing of a centre line, closed when its ends meet. It has no points when
// the lap is absurdly long.
Outline outline_of_lap(std::span<const Point> lap);

// Like outline_of_lap, but smoothed, and also closed when only a straight is missing.
Outline normalize_outline(std::span<const Point> points);

// `base` followed by the stretch of `path`, a whole lap in either direction, that it lacks. None
// unless `base` is open and exactly one such stretch joins its ends.
std::optional<std::vector<Point>> close_outline_gap(std::span<const Point> base,
                                                    std::span<const Point> path);

}  // namespace corvane::track
