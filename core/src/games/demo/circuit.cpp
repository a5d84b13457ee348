/*
 * Builds a closed demo circuit and answers what lies at a given distance along it. Corner tips and
 * radii become a line of points about a metre apart, which is smoothed and then measured for
 * distance, heading, curvature and gradient. The last point repeats the first with the full lap as
 * its distance, so that interpolation needs no special case at the line. `at` and `value_at` both
 * find their place through `locate`.
 */
#include "games/demo/circuit.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "base/numbers.h"

namespace corvane::games {
namespace {

// x + iz, so that turning right multiplies by a positive angle.
using Place = std::complex<double>;

// Where two straights would meet, and the radius of the bend that joins them.
struct Corner {
  Place tip;
  double radius_m;
};

constexpr Place start_line{0, 0};
// In driving order. The first and last tips share z = 0 with the start line, which therefore lies
// on a straight; no bend is laid there to take up a change of direction.
constexpr Corner corners[] = {{{400, 0}, 30},     {{370, 180}, 60},   {{500, 310}, 24},
                              {{330, 400}, 130},  {{120, 300}, 80},   {{-60, 400}, 50},
                              {{-340, 350}, 110}, {{-440, 150}, 170}, {{-330, 0}, 60}};
constexpr int easing_passes = 120;

Place unit(Place vector) {
  return vector / std::abs(vector);
}

// Adds a point per metre of the curve `along(0..1)`, without its end.
template <typename Curve>
void trace(std::vector<Place>& line, double length_m, Curve along) {
  // Leaving out the end keeps the next piece, which starts there, from doubling the point; two
  // equal points would give a segment of no length.
  const int steps = saturate<int>(std::round(length_m));
  for (int step = 0; step < steps; ++step) {
    line.push_back(along(static_cast<double>(step) / steps));
  }
}

std::vector<Place> straights_and_arcs() {
  std::vector<Place> line;
  Place from = start_line;
  const auto straight_to = [&](Place to) {
    trace(line, std::abs(to - from), [&](double share) { return from + (to - from) * share; });
  };
  for (size_t i = 0; i < std::size(corners); ++i) {
    const auto [tip, radius_m] = corners[i];
    const Place in = unit(tip - from);
    const Place out = unit((i + 1 < std::size(corners) ? corners[i + 1].tip : start_line) - tip);
    // Signed angle between the two directions, positive to the right.
    const double turn = std::arg(out / in);
    // How far before and after the tip the arc touches the straights. The first corner turns by
    // about 99°, so its 30 m radius gives 35.4 m and the arc begins at x = 364.6. Neighbouring
    // reaches must fit on the straight between them.
    const double reach_m = radius_m * std::tan(std::abs(turn) / 2);
    const Place entry = tip - in * reach_m;
    // A quarter turn from the direction of travel, to the side the bend goes.
    const Place centre = entry + in * Place(0, std::copysign(radius_m, turn));
    straight_to(entry);
    trace(line, radius_m * std::abs(turn),
          [&](double share) { return centre + (entry - centre) * std::polar(1.0, turn * share); });
    from = tip + out * reach_m;
  }
  straight_to(start_line);
  return line;
}

// Lets each bend tighten and open gradually, as a driver steers it.
std::vector<Place> eased(std::vector<Place> line) {
  const size_t count = line.size();
  for (int pass = 0; pass < easing_passes; ++pass) {
    // Each pass must read the previous pass's points; averaging in place would drag the line along
    // in one direction.
    const std::vector<Place> before = line;
    for (size_t i = 0; i < count; ++i) {
      // Adding `count` before subtracting keeps the unsigned index from wrapping below zero at the
      // first point. Over 120 passes this acts like a blur with a spread of √(120 × 2/3), about 9
      // points.
      line[i] = (before[(i + count - 1) % count] + before[i] + before[(i + 1) % count]) / 3.0;
    }
  }
  return line;
}

// Whole waves per lap, so the height meets itself at the line, and a share just past 1 is valid
// too. It stays between 12 and 28 m.
double height_m(double lap_share) {
  const double angle = 2 * std::numbers::pi * lap_share;
  return 20 + 6 * std::sin(angle) + 2 * std::sin(3 * angle + 1);
}

}  // namespace

const Circuit& Circuit::demo() {
  static const Circuit circuit;
  return circuit;
}

Circuit::Circuit() {
  const std::vector<Place> line = eased(straights_and_arcs());
  const size_t count = line.size();
  const auto height_at = [&](size_t i) {
    return height_m(static_cast<double>(i) / static_cast<double>(count));
  };
  double distance_m = 0;
  // Runs one step past the last point to add the closing one.
  for (size_t i = 0; i <= count; ++i) {
    const Place here = line[i % count];
    const Place in = here - line[(i + count - 1) % count];
    const Place out = line[(i + 1) % count] - here;
    // The mean direction of the segments on either side, so that the heading does not jump to one
    // of them.
    const Place heading = unit(in + out);
    points_.push_back({.distance_m = distance_m,
                       .x = here.real(),
                       .y = height_at(i),
                       .z = here.imag(),
                       .heading_x = heading.real(),
                       .heading_z = heading.imag(),
                       .curvature = std::arg(out / in) / std::abs(out),
                       .gradient = (height_at(i + 1) - height_at(i)) / std::abs(out)});
    // Added after the point is stored, since a point's distance does not include the segment that
    // leaves it.
    distance_m += std::abs(out);
  }
}

Circuit::Between Circuit::locate(double distance_m) const {
  const double in_lap_m = wrap(distance_m, length_m());
  // The search leaves out both end points, so `previous` is at least the first and `next` at most
  // the closing one. A distance exactly on a point gives that point with a share of 0.
  const auto next = std::ranges::upper_bound(points_.begin() + 1, points_.end() - 1, in_lap_m, {},
                                             &LinePoint::distance_m);
  const auto previous = next - 1;
  return {.index = static_cast<size_t>(previous - points_.begin()),
          .share = (in_lap_m - previous->distance_m) / (next->distance_m - previous->distance_m)};
}

// The `distance_m` returned is the one within the lap, not the one asked for.
LinePoint Circuit::at(double distance_m) const {
  const Between between = locate(distance_m);
  const auto mix = [&](double LinePoint::* member) {
    return std::lerp(points_[between.index].*member, points_[between.index + 1].*member,
                     between.share);
  };
  return {.distance_m = mix(&LinePoint::distance_m),
          .x = mix(&LinePoint::x),
          .y = mix(&LinePoint::y),
          .z = mix(&LinePoint::z),
          .heading_x = mix(&LinePoint::heading_x),
          .heading_z = mix(&LinePoint::heading_z),
          .curvature = mix(&LinePoint::curvature),
          .gradient = mix(&LinePoint::gradient)};
}

// `per_point` needs an entry for the closing point as well. That entry may differ from the first,
// as a lap time does from 0.
double Circuit::value_at(const std::vector<double>& per_point, double distance_m) const {
  const Between between = locate(distance_m);
  return std::lerp(per_point[between.index], per_point[between.index + 1], between.share);
}

}  // namespace corvane::games
