#pragma once

#include <cstddef>
#include <vector>

namespace corvane::games {

// A place on the racing line, in the frame's world axes.
struct LinePoint {
  double distance_m = 0;
  double x = 0;
  double y = 0;
  double z = 0;
  double heading_x = 1;  // With `heading_z`, a unit vector.
  double heading_z = 0;
  double curvature = 0;  // 1/m, positive in a right-hand bend.
  double gradient = 0;   // Rise per metre.
};

// The demos' circuit: 2.3 km, clockwise, with a long start straight, two slow corners and some fast
// bends.
class Circuit {
 public:
  static const Circuit& demo();

  double length_m() const { return points_.back().distance_m; }

  // About a metre apart; the last is the first again, one lap on.
  const std::vector<LinePoint>& points() const { return points_; }

  // These take any distance from the line, negative or many laps long.
  LinePoint at(double distance_m) const;
  double value_at(const std::vector<double>& per_point, double distance_m) const;

 private:
  struct Between {
    size_t index;
    double share;
  };

  Circuit();
  Between locate(double distance_m) const;

  std::vector<LinePoint> points_;
};

}  // namespace corvane::games
