#include "track/world/fit.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <span>
#include <utility>

#include "track/geometry.h"

namespace corvane::track {
namespace {

constexpr double length_tolerance = 0.08;
constexpr size_t fit_stations = 160;
constexpr size_t check_stations = 300;
constexpr double max_mean_error_m = 5;
constexpr double max_error_at_95_percent_m = 10;

// Stations around a loop, seen from their centre of mass.
struct Shape {
  Point centroid;
  std::vector<Point> stations;
};

Shape shape_of(const TrackLine& loop) {
  std::vector<Point> stations = line_stations(loop, fit_stations + 1);
  stations.pop_back();
  const Point centroid = std::accumulate(stations.begin(), stations.end(), Point{}) / fit_stations;
  for (Point& station : stations) {
    station = station - centroid;
  }
  return {centroid, std::move(stations)};
}

// A loop's stations twice over in both directions, so that the pairing from any start is one
// contiguous run.
struct Pairings {
  std::vector<Point> forward;
  std::vector<Point> backward;

  explicit Pairings(const Shape& driven) {
    for (size_t k = 0; k < 2 * fit_stations; ++k) {
      forward.push_back(driven.stations[k % fit_stations]);
      backward.push_back(driven.stations[(fit_stations - k % fit_stations) % fit_stations]);
    }
  }

  // Station i of the result pairs with world station i.
  std::span<const Point> from(size_t start, bool reversed) const {
    return std::span(reversed ? backward : forward).subspan(offset(start, reversed), fit_stations);
  }

  // Where the pairing from `start` begins in its run.
  static size_t offset(size_t start, bool reversed) {
    return reversed ? (fit_stations - start) % fit_stations : start;
  }
};

// The world's stations, mirrored or not.
std::vector<Point> handed(const Shape& world, bool mirrored) {
  std::vector<Point> stations = world.stations;
  if (mirrored) {
    for (Point& station : stations) {
      station.x = -station.x;
    }
  }
  return stations;
}

Point rotated(Point point, double cos, double sin) {
  return {point.x * cos - point.z * sin, point.x * sin + point.z * cos};
}

// The rotation that best lays each world station on the driven one with the same index.
WorldAlignment best_rotation(std::span<const Point> world, std::span<const Point> driven) {
  double sine_sum = 0;
  double cosine_sum = 0;
  for (size_t i = 0; i < fit_stations; ++i) {
    sine_sum += cross(world[i], driven[i]);
    cosine_sum += dot(world[i], driven[i]);
  }
  const double angle = std::atan2(sine_sum, cosine_sum);
  return {.cos = std::cos(angle), .sin = std::sin(angle)};
}

// The summed distance between paired stations. Most pairings are hopeless, so the sum stops early
// once it has passed `to_beat_m`.
double pairing_error(std::span<const Point> world, std::span<const Point> driven,
                     const WorldAlignment& rotation, double to_beat_m) {
  double error_m = 0;
  for (size_t i = 0; i < fit_stations && error_m < to_beat_m; ++i) {
    error_m += distance(rotated(world[i], rotation.cos, rotation.sin), driven[i]);
  }
  return error_m;
}

std::vector<double> distances_from_centre(std::span<const Point> stations) {
  std::vector<double> distances;
  distances.reserve(stations.size());
  for (const Point station : stations) {
    distances.push_back(norm(station));
  }
  return distances;
}

// No rotation brings paired stations closer than the difference of their distances from the
// centre, so this sum is the least error that a pairing can have, with or without a mirror.
double least_pairing_error(std::span<const double> world, std::span<const double> driven) {
  double error_m = 0;
  for (size_t i = 0; i < fit_stations; ++i) {
    error_m += std::abs(world[i] - driven[i]);
  }
  return error_m;
}

// Only a bound above the best by more than rounding rules a pairing out unseen.
constexpr double bound_rounding = 1e-9;

// The least error of every pairing, by direction and start.
using PairingBounds = std::array<std::vector<double>, 2>;

PairingBounds least_pairing_errors(const Shape& world, const Pairings& pairings) {
  const std::vector<double> world_radii = distances_from_centre(world.stations);
  PairingBounds least_m;
  for (const bool reversed : {false, true}) {
    const std::vector<double> driven_radii =
        distances_from_centre(reversed ? pairings.backward : pairings.forward);
    for (size_t start = 0; start < fit_stations; ++start) {
      least_m[reversed ? 1 : 0].push_back(least_pairing_error(
          world_radii,
          std::span(driven_radii).subspan(Pairings::offset(start, reversed), fit_stations)));
    }
  }
  return least_m;
}

double full_pairing_error(std::span<const Point> world, std::span<const Point> driven) {
  return pairing_error(world, driven, best_rotation(world, driven), infinity);
}

// The error of the pairing whose bound is least, in either handedness: the best can only be
// smaller, so it rules out many pairings before the search has come across a good one.
double likely_error(const Shape& world, const Pairings& pairings, const PairingBounds& least_m) {
  size_t likeliest = 0;
  for (size_t k = 1; k < 2 * fit_stations; ++k) {
    if (least_m[k / fit_stations][k % fit_stations] <
        least_m[likeliest / fit_stations][likeliest % fit_stations]) {
      likeliest = k;
    }
  }
  const std::span<const Point> paired =
      pairings.from(likeliest % fit_stations, likeliest >= fit_stations);
  return std::fmin(full_pairing_error(handed(world, false), paired),
                   full_pairing_error(handed(world, true), paired));
}

// Tries both handednesses, both directions and every station as the start.
WorldAlignment best_alignment(const Shape& world, const Shape& driven) {
  WorldAlignment best;
  double best_m = infinity;
  const Pairings pairings(driven);
  const PairingBounds least_m = least_pairing_errors(world, pairings);
  const double likely_m = likely_error(world, pairings, least_m);
  for (const bool mirrored : {false, true}) {
    const std::vector<Point> stations = handed(world, mirrored);
    for (const bool reversed : {false, true}) {
      for (size_t start = 0; start < fit_stations; ++start) {
        if (least_m[reversed ? 1 : 0][start] > std::fmin(best_m, likely_m) * (1 + bound_rounding)) {
          continue;
        }
        const std::span<const Point> paired = pairings.from(start, reversed);
        const WorldAlignment rotation = best_rotation(stations, paired);
        if (const double error_m = pairing_error(stations, paired, rotation, best_m);
            error_m < best_m) {
          best = rotation;
          best.mirrored = mirrored;
          best.reversed = reversed;
          best_m = error_m;
        }
      }
    }
  }
  best.translation = driven.centroid - best.place(world.centroid);
  return best;
}

std::vector<Point> place_all(const WorldAlignment& fit, std::vector<Point> points) {
  for (Point& point : points) {
    point = fit.place(point);
  }
  return points;
}

std::optional<WorldAlignment> align(const WorldTrack& track, const TrackLine& driven) {
  const TrackLine world = line_from_points(widen_points(track.center));
  const double length_error = std::abs(driven.length() - world.length()) / world.length();
  if (!track.closed || !(length_error <= length_tolerance)) {
    return std::nullopt;
  }
  WorldAlignment fit = best_alignment(shape_of(world), shape_of(driven));
  std::vector<double> errors =
      station_offsets(driven, line_from_points(place_all(fit, world.points)), check_stations);
  std::ranges::sort(errors);
  fit.mean_error_m = std::accumulate(errors.begin(), errors.end(), 0.0) / check_stations;
  if (fit.mean_error_m < max_mean_error_m &&
      errors[check_stations * 95 / 100] < max_error_at_95_percent_m) {
    return fit;
  }
  return std::nullopt;
}

WorldGeometry place_track(const WorldTrack& track, const WorldAlignment& fit) {
  const std::vector<Point> centre = widen_points(track.center);
  const std::vector<Point> normals = line_normals(centre, track.closed);
  const auto edge = [&](const std::vector<float>& half_widths, double sign) {
    std::vector<Point> points(std::min(centre.size(), half_widths.size()));
    for (size_t i = 0; i < points.size(); ++i) {
      points[i] = fit.place(centre[i] + normals[i] * (sign * half_widths[i]));
    }
    return points;
  };
  WorldGeometry placed{place_all(fit, centre), edge(track.left, 1), edge(track.right, -1), &track};
  if (fit.reversed) {
    std::ranges::reverse(placed.centre);
    std::ranges::reverse(placed.left);
    std::ranges::reverse(placed.right);
    std::swap(placed.left, placed.right);
  }
  return placed;
}

}  // namespace

Point WorldAlignment::place(Point point) const {
  const double x = mirrored ? -point.x : point.x;
  return Point{x * cos - point.z * sin, x * sin + point.z * cos} + translation;
}

std::optional<WorldAlignment> align_world_track(const WorldTrack& track,
                                                std::span<const Point> line) {
  return align(track, line_from_points({line.begin(), line.end()}));
}

std::optional<WorldGeometry> world_geometry(const WorldPack& pack, std::span<const Point> line) {
  const TrackLine driven = line_from_points({line.begin(), line.end()});
  const WorldTrack* best_track = nullptr;
  WorldAlignment best_fit;
  for (const WorldTrack& track : pack.tracks) {
    const auto fit = align(track, driven);
    if (fit && (best_track == nullptr || fit->mean_error_m < best_fit.mean_error_m)) {
      best_track = &track;
      best_fit = *fit;
    }
  }
  if (best_track == nullptr) {
    return std::nullopt;
  }
  return place_track(*best_track, best_fit);
}

}  // namespace corvane::track
