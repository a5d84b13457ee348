/*
 * Builds synthetic circuits and wraps them in the record and pack types that tests need. The
 * shapes are drawn coarsely, then resampled at even spacing as closed loops, so they resemble a
 * driven line. Other helpers move or reverse the points, or fill in fixed names, dates and widths,
 * which keeps results the same on every run.
 */
#include "track/testing/circuits.h"

#include <algorithm>
#include <numbers>
#include <utility>

namespace corvane::track::testing {
namespace {

constexpr double spacing_m = 3;
constexpr double radians_per_degree = std::numbers::pi / 180;

}  // namespace

std::vector<Point> oval(double straight_m, double radius_m) {
  std::vector<Point> points{{0, 0}};
  // The far bend, from (straight, 0) round to (straight, 2 * radius). No points are placed along
  // the straights; resampling fills them in.
  for (int degrees = 0; degrees <= 180; ++degrees) {
    const double angle = degrees * radians_per_degree;
    points.push_back(Point{straight_m, radius_m} +
                     Point{std::sin(angle), -std::cos(angle)} * radius_m);
  }
  // Stops short of 180 degrees, which would repeat the starting point at the origin.
  for (int degrees = 0; degrees < 180; ++degrees) {
    const double angle = degrees * radians_per_degree;
    points.push_back(Point{0, radius_m} + Point{-std::sin(angle), std::cos(angle)} * radius_m);
  }
  return resample_evenly(points, true, spacing_m);
}

std::vector<Point> lopsided_loop() {
  std::vector<Point> points;
  for (int degrees = 0; degrees < 360; ++degrees) {
    const double angle = degrees * radians_per_degree;
    // The radius stays between 160 and 400 m, so the loop cannot cross itself.
    const double radius_m = 280 + 70 * std::sin(2 * angle) + 50 * std::sin(3 * angle + 1);
    points.push_back(Point{std::cos(angle), std::sin(angle)} * radius_m);
  }
  return resample_evenly(points, true, spacing_m);
}

std::vector<Point> shifted(std::vector<Point> points, Point by) {
  for (Point& point : points) {
    point = point + by;
  }
  return points;
}

std::vector<Point> backwards(std::vector<Point> points) {
  std::ranges::reverse(points);
  return points;
}

TrackRecord record_of(std::string id, std::vector<Point> points) {
  // The placeholder name makes `is_named()` false. There are no sectors, and the length and
  // fingerprint follow from the points.
  return learned_track_record(std::move(id), std::string(unknown_track_name), std::move(points), {},
                              1000, 0);
}

PackTrack pack_track_of(const std::string& id, const std::vector<Point>& points) {
  PackTrack track;
  track.id = id;
  track.name = "Circuit " + id;
  track.layout = "Full Course";
  track.closed = true;
  track.center = round_points(points);
  return track;
}

PackTrack surveyed(PackTrack track, std::string updated) {
  // Signed offsets, negative on the left, unlike the world track below, whose widths are positive
  // on both sides.
  track.left.assign(track.center.size(), -4);
  track.right.assign(track.center.size(), 5);
  track.updated = std::move(updated);
  return track;
}

PackTrack reverse_track_of(const std::string& id, std::string forward_id) {
  // Has no centre points of its own, only the link to the forward track.
  PackTrack track = pack_track_of(id, {});
  track.reverse_of = std::move(forward_id);
  return track;
}

TrackPack pack_of(std::vector<PackTrack> tracks) {
  TrackPack pack;
  pack.game = "gt7";
  pack.built = "2026-01-01";
  pack.tracks = std::move(tracks);
  return pack;
}

WorldTrack world_track_of(const std::vector<Point>& points) {
  return {.id = "tum:Real",
          .name = "Real Circuit",
          .closed = true,
          .center = round_points(points),
          .left = std::vector<float>(points.size(), 4),
          .right = std::vector<float>(points.size(), 7)};
}

}  // namespace corvane::track::testing
