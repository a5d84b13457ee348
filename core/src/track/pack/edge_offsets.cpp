#include "track/pack/edge_offsets.h"

#include <algorithm>
#include <utility>

#include "track/geometry.h"
#include "track/point_grid.h"

namespace corvane::track {
namespace {

constexpr double sample_reach_m = 60;
constexpr double min_heading_length = 0.1;
constexpr double min_heading_cosine = 0.6;  // About 53 degrees.

constexpr double max_offset_m = 40;
constexpr double min_offset_m = 0.5;
constexpr double max_wrong_side_m = 1.5;
constexpr size_t max_outer_gap_points = 4;

constexpr double runoff_beyond_edge_m = 0.5;
constexpr double wall_beyond_edge_m = -0.8;

// A sample as seen from the centre point that it belongs to.
struct Measurement {
  BorderKind kind;
  Side side;
  size_t index;
  double offset_m;
};

std::vector<Measurement> measure(const Outline& centre, std::span<const EdgeSample> samples) {
  const std::vector<Point> normals = line_normals(centre.points, centre.closed);
  const PointGrid grid(centre.points);
  std::vector<Measurement> measurements;
  for (const EdgeSample& sample : samples) {
    // The heading keeps a sample from the far side of a hairpin, which may be the nearer one.
    const double heading_length = norm(sample.heading);
    const auto runs_the_same_way = [&](size_t i) {
      const Point tangent{normals[i].z, -normals[i].x};
      return heading_length <= min_heading_length ||
             dot(tangent, sample.heading) / heading_length >= min_heading_cosine;
    };
    if (const auto i = grid.nearest(sample.position, sample_reach_m, runs_the_same_way)) {
      measurements.push_back(
          {sample.kind, sample.side, *i, dot(sample.position - centre.points[*i], normals[*i])});
    }
  }
  return measurements;
}

Profile median_profile(std::span<const Measurement> measurements, size_t count, Side side,
                       BorderKind kind) {
  std::vector<std::vector<double>> offsets(count);
  for (const Measurement& measurement : measurements) {
    if (measurement.side == side && measurement.kind == kind) {
      offsets[measurement.index].push_back(measurement.offset_m);
    }
  }
  Profile medians;
  for (std::vector<double>& at_point : offsets) {
    std::ranges::sort(at_point);
    medians.push_back(at_point.empty() ? no_value : at_point[at_point.size() / 2]);
  }
  return medians;
}

// Where the edge itself was not surveyed, the run-off or else the wall stands in for it.
Borders raw_borders(std::span<const Measurement> measurements, size_t count, Side side) {
  Borders raw{.edge = median_profile(measurements, count, side, BorderKind::edge),
              .runoff = median_profile(measurements, count, side, BorderKind::runoff),
              .wall = median_profile(measurements, count, side, BorderKind::wall)};
  for (size_t i = 0; i < count; ++i) {
    if (!std::isfinite(raw.edge[i])) {
      raw.edge[i] = std::isfinite(raw.runoff[i]) ? raw.runoff[i] : raw.wall[i];
    }
  }
  return raw;
}

double coverage(const Profile& left, const Profile& right) {
  double covered = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    covered += std::isfinite(left[i]) && std::isfinite(right[i]) ? 1 : 0;
  }
  return left.empty() ? 0 : covered / static_cast<double>(left.size());
}

Borders clean_borders(const Borders& raw, bool closed, double sign) {
  const Profile edge = clean_offset_profile(raw.edge, closed, ProfileMode::edge, sign);
  const auto beyond_edge = [&](const Profile& outer, double margin_m) {
    Profile cleaned = clean_offset_profile(outer, closed, ProfileMode::outer, sign);
    for (size_t i = 0; i < cleaned.size(); ++i) {
      if (!(cleaned[i] * sign > edge[i] * sign + margin_m)) {
        cleaned[i] = no_value;
      }
    }
    return cleaned;
  };
  return {.edge = edge,
          .runoff = beyond_edge(raw.runoff, runoff_beyond_edge_m),
          .wall = beyond_edge(raw.wall, wall_beyond_edge_m)};
}

double plausible_offset(double offset_m, double sign) {
  const double outward_m = offset_m * sign;
  if (outward_m >= -max_wrong_side_m && outward_m <= max_offset_m) {
    return std::max(outward_m, min_offset_m) * sign;
  }
  return no_value;
}

// Interpolates between two known values. `to` counts on past the end when the gap crosses it.
void bridge_gap(Profile& profile, size_t from, size_t to, ProfileMode mode) {
  const size_t steps = to - from;
  if (mode == ProfileMode::outer && steps - 1 > max_outer_gap_points) {
    return;
  }
  const double rise = profile[to % profile.size()] - profile[from];
  for (size_t k = 1; k < steps; ++k) {
    profile[(from + k) % profile.size()] =
        profile[from] + rise * static_cast<double>(k) / static_cast<double>(steps);
  }
}

void fill_gaps(Profile& profile, bool closed, ProfileMode mode) {
  std::vector<size_t> known;
  for (size_t i = 0; i < profile.size(); ++i) {
    if (std::isfinite(profile[i])) {
      known.push_back(i);
    }
  }
  if (known.empty()) {
    return;
  }
  for (size_t k = 1; k < known.size(); ++k) {
    bridge_gap(profile, known[k - 1], known[k], mode);
  }
  if (closed) {
    bridge_gap(profile, known.back(), known.front() + profile.size(), mode);
  } else if (mode == ProfileMode::edge) {
    std::ranges::fill(std::span(profile).first(known.front()), profile[known.front()]);
    std::ranges::fill(std::span(profile).subspan(known.back() + 1), profile[known.back()]);
  }
}

Profile smooth(const Profile& profile, bool closed) {
  Profile smoothed = profile;
  for (size_t i = 0; i < profile.size(); ++i) {
    if (!std::isfinite(profile[i])) {
      continue;
    }
    double sum = 0;
    double count = 0;
    visit_window(profile, closed, i, smoothing_reach, [&](double value) {
      if (std::isfinite(value)) {
        sum += value;
        ++count;
      }
    });
    smoothed[i] = sum / count;
  }
  return smoothed;
}

}  // namespace

OffsetProfiles edge_offsets(const Outline& centre, std::span<const EdgeSample> samples) {
  const std::vector<Measurement> measurements = measure(centre, samples);
  const Borders left = raw_borders(measurements, centre.points.size(), Side::left);
  const Borders right = raw_borders(measurements, centre.points.size(), Side::right);
  const double left_sign = side_sign(left.edge);
  return {.left = clean_borders(left, centre.closed, left_sign),
          .right = clean_borders(right, centre.closed, -left_sign),
          .coverage = coverage(left.edge, right.edge)};
}

Profile clean_offset_profile(Profile profile, bool closed, ProfileMode mode, double sign) {
  for (double& offset_m : profile) {
    offset_m = plausible_offset(offset_m, sign);
  }
  fill_gaps(profile, closed, mode);
  return smooth(profile, closed);
}

}  // namespace corvane::track
