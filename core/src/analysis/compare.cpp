/*
 * Lines two laps up by fraction of their length and reports where time was lost. compare_laps
 * makes a LapView of each, samples both at evenly spaced fractions, then pairs their braking zones
 * and times the section that goes with each pair. The sampled channels come from the traces and
 * the zones from the analyses, so each analysis must belong to its trace.
 */
#include "analysis/compare.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "analysis/lap_view.h"

namespace corvane::analysis {
namespace {

// Braking points further apart than this much of the lap belong to different corners.
constexpr double same_corner_frac = 0.03;

ComparisonPoint comparison_point(const LapView& a, const LapView& b, size_t index) {
  // Index 0 is the start and index 500 is exactly 1, the line; index 125 is a quarter of the lap.
  const double fraction = static_cast<double>(index) / (comparison_point_count - 1);
  const LapView::Location on_a = a.locate(fraction);
  const LapView::Location on_b = b.locate(fraction);
  const auto both = [&](std::string_view channel) {
    return ComparisonPoint::Values{a.value_at(channel, on_a), b.value_at(channel, on_b)};
  };
  return {
      .m = static_cast<float>(fraction * a.length_m()),
      .speed = both("vehicle.speed"),
      .throttle = both("inputs.throttle"),
      .brake = both("inputs.brake"),
      .gear = both("transmission.gear"),
      .delta_ms = static_cast<float>(a.time_at(fraction) - b.time_at(fraction)),
  };
}

// Points into the braking vectors of the two analyses, which must outlive it.
struct ZoneMatch {
  const BrakeZone* a;
  const BrakeZone* b;
};

// Gives each zone of lap a the nearest of lap b's that lies after those already taken.
std::vector<ZoneMatch> match_zones(std::span<const BrakeZone> zones_a,
                                   std::span<const BrakeZone> zones_b) {
  std::vector<ZoneMatch> matches;
  auto untaken = zones_b.begin();
  for (const BrakeZone& zone : zones_a) {
    const auto gap = [&](const BrakeZone& other) {
      return std::abs(other.start_frac - zone.start_frac);
    };
    const auto nearest = std::ranges::min_element(untaken, zones_b.end(), {}, gap);
    // With untaken zones at 0.485, 0.505 and 0.53, a zone at 0.5 takes 0.505, and 0.485 is passed
    // over for good. A zone at 0.501 then takes 0.53. One with no partner in reach takes nothing
    // and leaves the rest for the next.
    if (nearest != zones_b.end() && gap(*nearest) <= same_corner_frac) {
      matches.push_back({&zone, &*nearest});
      untaken = nearest + 1;
    }
  }
  return matches;
}

std::vector<ZonePair> time_sections(std::span<const ZoneMatch> matches, const LapView& a,
                                    const LapView& b) {
  const auto section_start = [&](size_t i) {
    return std::max(matches[i].a->start_frac - section_lead_frac, 0.0);
  };
  std::vector<ZonePair> pairs;
  for (size_t i = 0; i < matches.size(); ++i) {
    const double from = section_start(i);
    // Sections run between the starts of lap a's zones, as fractions applied to both laps, and the
    // last one ends at the line. The max keeps a section from running backwards.
    const double to = i + 1 < matches.size() ? std::max(section_start(i + 1), from) : 1;
    const double a_ms = a.time_at(to) - a.time_at(from);
    const double b_ms = b.time_at(to) - b.time_at(from);
    // Lap b's distances are rescaled to lap a's length: 1010 m of a 2000 m lap becomes 505 m of a
    // 1000 m one.
    pairs.push_back({
        .zone = static_cast<uint32_t>(i + 1),
        .start_m = matches[i].a->start_m,
        .a = zone_figures(*matches[i].a, 1),
        .b = zone_figures(*matches[i].b, a.length_m() / b.length_m()),
        .section_ms = {a_ms, b_ms},
        .delta_ms = a_ms - b_ms,
    });
  }
  return pairs;
}

}  // namespace

std::optional<LapComparison> compare_laps(const LapTrace& trace_a, const LapAnalysis& analysis_a,
                                          const LapTrace& trace_b, const LapAnalysis& analysis_b) {
  const auto a = LapView::of(trace_a, analysis_a);
  const auto b = LapView::of(trace_b, analysis_b);
  if (!a || !b) {
    return std::nullopt;
  }
  std::vector<ComparisonPoint> points;
  points.reserve(comparison_point_count);
  for (size_t index = 0; index < comparison_point_count; ++index) {
    points.push_back(comparison_point(*a, *b, index));
  }
  return LapComparison{
      .time_ms = {analysis_a.time_ms, analysis_b.time_ms},
      .length_m = {a->length_m(), b->length_m()},
      .length_diff_pct = (b->length_m() - a->length_m()) / a->length_m() * 100,
      .points = std::move(points),
      .zones = time_sections(match_zones(analysis_a.braking, analysis_b.braking), *a, *b),
  };
}

}  // namespace corvane::analysis
