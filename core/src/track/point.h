#pragma once

#include <cmath>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/json/writer.h"
#include "base/numbers.h"
#include "base/result.h"

namespace corvane::track {

// A position or a direction on the ground plane of the game's world, in metres. Height plays no
// part in the track model. In JSON it is the pair [x, z].
struct Point {
  double x = 0;
  double z = 0;

  friend bool operator==(Point, Point) = default;
  friend Point operator+(Point a, Point b) { return {a.x + b.x, a.z + b.z}; }
  friend Point operator-(Point a, Point b) { return {a.x - b.x, a.z - b.z}; }
  friend Point operator*(Point a, double factor) { return {a.x * factor, a.z * factor}; }
  friend Point operator/(Point a, double divisor) { return {a.x / divisor, a.z / divisor}; }
};

inline double dot(Point a, Point b) {
  return a.x * b.x + a.z * b.z;
}
inline double cross(Point a, Point b) {
  return a.x * b.z - a.z * b.x;
}
inline double norm(Point a) {
  return std::sqrt(dot(a, a));
}
inline double distance(Point a, Point b) {
  return norm(a - b);
}
inline bool is_finite(Point a) {
  return std::isfinite(a.x) && std::isfinite(a.z);
}

// `direction` scaled to length 1; the zero vector stays zero.
inline Point unit(Point direction) {
  constexpr double shortest = 1e-9;
  return direction / std::fmax(norm(direction), shortest);
}

// An axis-aligned box. A new one is empty: it is infinitely far from every position.
struct Box {
  Point min{infinity, infinity};
  Point max{-infinity, -infinity};

  // Coordinates that are not numbers are passed over.
  static Box around(std::span<const Point> points);
};

// A point as packs and maps keep it, to a decimetre. In JSON it is the pair [x, z].
struct StoredPoint {
  float x = 0;
  float z = 0;

  friend bool operator==(StoredPoint, StoredPoint) = default;
};

// Rounds to a decimetre, halves away from zero.
inline float round_metres(double metres) {
  return static_cast<float>(round_to(metres, 1));
}

inline StoredPoint round_point(Point point) {
  return {round_metres(point.x), round_metres(point.z)};
}

// False for a point that would not be finite once stored.
inline bool is_storable(Point point) {
  return std::isfinite(round_metres(point.x)) && std::isfinite(round_metres(point.z));
}

std::vector<StoredPoint> round_points(std::span<const Point> points);
std::vector<Point> widen_points(std::span<const StoredPoint> points);

void json_write(json::Writer& writer, Point point);
// The form of a Point on the page.
constexpr std::string_view typescript_form(std::type_identity<Point>) {
  return "[x: number, z: number]";
}
void json_write(json::Writer& writer, StoredPoint point);
// Stored points are only ever read on the page.
constexpr std::string_view typescript_form(std::type_identity<StoredPoint>) {
  return "readonly [x: number, z: number]";
}
Status json_read(const json::Value& value, Point& point);
Status json_read(const json::Value& value, StoredPoint& point);

}  // namespace corvane::track
