/*
 * Turns an outline into braking corners in three passes. Heading changes at the points are
 * averaged into curvature, curved points close to each other are joined into spans, and
 * find_corners keeps the spans that are sharp enough and follow a long enough straight. On a loop
 * the scan may start in mid-lap, so span indices can exceed the point count and are reduced only
 * when a point is looked up.
 */
#include "track/corners.h"

#include <algorithm>
#include <numbers>

#include "track/geometry.h"
#include "track/profile.h"

namespace corvane::track {
namespace {

constexpr size_t min_points = 20;
constexpr double min_spacing_m = 0.5;
constexpr double curvature_reach_m = 12;
// Bends with a radius of 140 m or more count as straight.
constexpr double straight_curvature = 1.0 / 140;
constexpr double same_corner_gap_m = 60;

constexpr double min_turn_rad = 40 * std::numbers::pi / 180;
constexpr double tight_radius_m = 60;
constexpr double min_straight_m = 180;

// A stretch of curved points. On a closed line the indices count on past the last point.
struct CornerSpan {
  size_t start = 0;
  size_t end = 0;
  // Signed, so the halves of a chicane cancel out here but add up in `abs_turn`.
  double turn = 0;
  double abs_turn = 0;
  double min_radius_m = infinity;

  void absorb(const CornerSpan& next) {
    end = next.end;
    turn += next.turn;
    abs_turn += next.abs_turn;
    min_radius_m = std::fmin(min_radius_m, next.min_radius_m);
  }
};

Profile heading_changes(const Outline& outline) {
  const auto heading_from = [&](ptrdiff_t i) {
    const Point step = point_at_index(outline.points, outline.closed, i + 1) -
                       point_at_index(outline.points, outline.closed, i);
    return std::atan2(step.z, step.x);
  };
  Profile changes;
  for (ptrdiff_t i = 0; i < std::ssize(outline.points); ++i) {
    // The remainder keeps the change within half a turn: going from 179 to -179 degrees is a
    // change of 2, not -358.
    changes.push_back(std::remainder(heading_from(i) - heading_from(i - 1), 2 * std::numbers::pi));
  }
  if (!outline.closed) {
    // The ends of an open line have a neighbour on one side only. The missing step has zero length
    // and no real heading, so the change computed from it is dropped.
    changes.front() = 0;
    changes.back() = 0;
  }
  return changes;
}

// The magnitude of the curvature at each point, in radians per metre.
Profile curvatures(const Profile& changes, bool closed, double spacing_m) {
  // Points 3 m apart give a reach of 4, a window of 9 points or 27 m. Summing signed changes lets
  // small wobbles cancel out.
  const ptrdiff_t reach = std::max(std::lround(curvature_reach_m / spacing_m), 1L);
  Profile curvature;
  for (size_t i = 0; i < changes.size(); ++i) {
    double turn = 0;
    visit_window(changes, closed, i, reach, [&](double change) { turn += change; });
    curvature.push_back(std::abs(turn) / (static_cast<double>(2 * reach + 1) * spacing_m));
  }
  return curvature;
}

// Curved stretches with little between them, such as the halves of a chicane, make one span.
std::vector<CornerSpan> curved_spans(const Outline& outline, double spacing_m) {
  const Profile changes = heading_changes(outline);
  const Profile curvature = curvatures(changes, outline.closed, spacing_m);
  const auto is_curved = [](double value) { return value > straight_curvature; };
  const size_t count = curvature.size();
  const auto gap = static_cast<size_t>(std::lround(same_corner_gap_m / spacing_m));

  // A loop is scanned from a straight, so that its start cuts no bend in two.
  const auto first_straight =
      static_cast<size_t>(std::ranges::find_if_not(curvature, is_curved) - curvature.begin());
  // When every point is curved the search ends at `count`, which the remainder brings back to 0.
  const size_t scan_start = outline.closed ? first_straight % count : 0;

  std::vector<CornerSpan> spans;
  for (size_t at = scan_start; at < scan_start + count; ++at) {
    const size_t i = at % count;
    if (!is_curved(curvature[i])) {
      continue;
    }
    const CornerSpan point{at, at, changes[i], std::abs(changes[i]), 1 / curvature[i]};
    // At least 1, so that neighbouring points still join when the spacing is so wide that the gap
    // rounds to 0. With a gap of 20, a span ending at 50 takes in point 70 but not 71.
    if (!spans.empty() && at <= spans.back().end + std::max<size_t>(gap, 1)) {
      spans.back().absorb(point);
    } else {
      spans.push_back(point);
    }
  }
  // The straight where the scan began may itself be a short gap within one corner. With 400 points
  // and a gap of 20, a first span starting at 5 and a last one ending at 390 are joined, since 405
  // is not beyond 410.
  if (outline.closed && spans.size() > 1 && spans.front().start + count <= spans.back().end + gap) {
    spans.front().end += count;
    spans.back().absorb(spans.front());
    spans.erase(spans.begin());
  }
  return spans;
}

}  // namespace

CornerSurvey find_corners(const Outline& outline) {
  const size_t count = outline.points.size();
  if (count < min_points) {
    return {};
  }
  const TrackLine line = line_from_points(outline.points);
  const double spacing_m = std::fmax(line.length() / static_cast<double>(count - 1), min_spacing_m);
  const double lap_m =
      line.length() + (outline.closed ? distance(line.points.back(), line.points.front()) : 0);
  const auto distance_at = [&](size_t at) {
    return line.distances[at % count] + (at < count ? 0 : lap_m);
  };

  const std::vector<CornerSpan> spans = curved_spans(outline, spacing_m);
  if (spans.empty()) {
    return {};
  }
  CornerSurvey survey{.spacing_m = spacing_m};
  const bool follows_last_span = outline.closed || spans.size() == 1;
  // The straight before the first span began where the last span ended, one lap earlier, hence a
  // start that is often negative.
  double straight_start_m = follows_last_span ? distance_at(spans.back().end) - lap_m : 0;
  for (const CornerSpan& span : spans) {
    // The unsigned turn lets a chicane of 30 degrees each way count as 60 and pass the 40 degree
    // limit.
    const bool is_sharp = span.abs_turn >= min_turn_rad || span.min_radius_m <= tight_radius_m;
    if (is_sharp && distance_at(span.start) - straight_start_m >= min_straight_m) {
      const size_t entry = span.start % count;
      survey.corners.push_back({entry, std::fmod(line.distances[entry], lap_m), span.turn});
    }
    // A span that is too gentle to be a corner still ends the straight.
    straight_start_m = distance_at(span.end);
  }
  // Spans come in scan order, which on a loop need not begin at the lap's start.
  std::ranges::stable_sort(survey.corners, {}, &Corner::entry);
  return survey;
}

}  // namespace corvane::track
