/*
 * Works out how far a running lap is ahead of or behind a reference lap at the same place. A
 * finished lap's samples become a line with a time at each point and, where the game gives lap
 * fractions, a table of times by fraction. For a live sample, one of two paths interpolates the
 * reference's time at the car's place, subtracts it from the elapsed time and hands the difference
 * to `smooth_delta`. The caller passes the same `LiveDelta` from sample to sample, since the last
 * place, the smoothed value and the trend build on it.
 */
#include "session/delta.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "session/interpolation.h"

namespace corvane::session {
namespace {

constexpr double min_point_gap_m = 0.5;
constexpr double max_point_gap_m = 30.0;
constexpr size_t min_line_points = 20;
constexpr size_t min_fraction_entries = 20;

// Looking only near the last place keeps the car off other stretches that pass close by.
constexpr double search_behind_m = 25.0;
constexpr double search_ahead_m = 250.0;
constexpr double first_search_share = 0.15;
constexpr double max_offset_m = 35.0;

constexpr double trend_window_ms = 1000.0;
constexpr double min_trend_span_ms = 200.0;

std::optional<double> time_at_distance(const DeltaReference& reference, double distance_m) {
  return interpolate(reference.line.distances, reference.line_times, distance_m);
}

std::optional<double> time_at_game_fraction(const DeltaReference& reference, double fraction) {
  const std::optional<FractionTable>& table = reference.fraction_table;
  return table ? interpolate(table->fractions, table->fraction_times, fraction) : std::nullopt;
}

std::optional<double> time_at_boundary(const DeltaReference& reference, double fraction) {
  const std::optional<double> time_ms = time_at_game_fraction(reference, fraction);
  return time_ms ? time_ms : time_at_distance(reference, fraction * reference.line.length());
}

// The end of one sector is the start of the next, so a boundary without a time leaves both sectors
// beside it untimed. With boundaries reached at 20 s and 45 s and a lap of 60 s, the sectors take
// 20, 25 and 15 s.
SectorTimes sector_times_of(const DeltaReference& reference, std::span<const double> boundaries) {
  SectorTimes times;
  std::optional<double> start_ms = 0.0;
  const auto end_sector = [&](std::optional<double> end_ms) {
    const bool timed = start_ms && end_ms && *start_ms < *end_ms;
    times.push_back(timed ? std::optional(*end_ms - *start_ms) : std::nullopt);
    start_ms = end_ms;
  };
  for (const double boundary : boundaries) {
    end_sector(time_at_boundary(reference, boundary));
  }
  end_sector(reference.lap_time_ms);
  return times;
}

}  // namespace

std::optional<DeltaReference> reference_line(int32_t lap,
                                             std::span<const analysis::LapSample> samples,
                                             double lap_time_ms) {
  std::vector<track::Point> points;
  std::vector<double> times_ms;
  for (const analysis::LapSample& sample : samples) {
    if (!std::isfinite(sample.x) || !std::isfinite(sample.z) || !std::isfinite(sample.elapsed_ms)) {
      continue;
    }
    const track::Point point{sample.x, sample.z};
    if (!points.empty()) {
      const double gap_m = track::distance(points.back(), point);
      // The gap is measured from the last point kept, not from the last sample, so the small steps
      // of a slow car add up until they reach half a metre.
      if (gap_m < min_point_gap_m || gap_m > max_point_gap_m) {
        continue;
      }
    }
    // Both lists grow together, because `interpolate` gives nothing for lists of unequal length.
    points.push_back(point);
    times_ms.push_back(sample.elapsed_ms);
  }
  if (points.size() < min_line_points) {
    return std::nullopt;
  }
  return DeltaReference{
      .line = track::line_from_points(std::move(points)),
      .line_times = std::move(times_ms),
      .fraction_table = std::nullopt,
      .lap_time_ms = lap_time_ms,
      .lap = lap,
  };
}

std::optional<FractionTable> reference_fraction_table(std::span<const analysis::LapSample> samples,
                                                      double lap_time_ms) {
  FractionTable table{.fractions = {0.0}, .fraction_times = {0.0}};
  for (const analysis::LapSample& sample : samples) {
    // A missing fraction reads as 0, which never exceeds the last entry, so the sample is left
    // out.
    const double fraction = sample.lap_fraction.value_or(0.0F);
    const double time_ms = sample.elapsed_ms;
    if (fraction > table.fractions.back() && fraction < 1.0 &&
        time_ms >= table.fraction_times.back() && time_ms <= lap_time_ms) {
      table.fractions.push_back(fraction);
      table.fraction_times.push_back(time_ms);
    }
  }
  // The entry at 0 counts towards the minimum, so 19 usable samples are enough; the closing entry
  // at 1 is added after the check.
  if (table.fractions.size() < min_fraction_entries) {
    return std::nullopt;
  }
  table.fractions.push_back(1.0);
  table.fraction_times.push_back(lap_time_ms);
  return table;
}

std::optional<double> follow_line(const track::TrackLine& line, track::Point position,
                                  std::optional<double>& last_distance_m, LineSearch search) {
  const double from_m = last_distance_m ? *last_distance_m - search_behind_m : 0.0;
  double to_m = line.length();
  if (last_distance_m) {
    to_m = *last_distance_m + search_ahead_m;
  } else if (search == LineSearch::near_start) {
    // A line of 5000 m is searched up to 750 m, one of 990 m up to 250 m.
    to_m = std::max(search_ahead_m, first_search_share * line.length());
  }
  const auto nearest = track::project_onto_line(line, position, from_m, to_m);
  // The negated comparisons also refuse a NaN offset or length.
  if (!nearest || !(nearest->offset <= max_offset_m) || !(line.length() > 0.0)) {
    return std::nullopt;
  }
  // Moved only once the checks have passed, so a car that strays is later looked for around its
  // last good place.
  last_distance_m = nearest->along;
  return std::clamp(nearest->along / line.length(), 0.0, 1.0);
}

DeltaReading delta_by_fraction(LiveDelta& delta, const DeltaReference& reference, double fraction,
                               double elapsed_ms, double now_ms, double smoothing) {
  const std::optional<double> reference_ms = time_at_game_fraction(reference, fraction);
  if (!reference_ms) {
    return {};
  }
  return smooth_delta(delta, elapsed_ms - *reference_ms, fraction, now_ms, smoothing);
}

DeltaReading delta_by_position(LiveDelta& delta, const DeltaReference& reference,
                               track::Point position, double elapsed_ms, double now_ms,
                               double smoothing) {
  // The default search applies here: without a stored distance, only the start of the line is
  // tried.
  const std::optional<double> progress =
      follow_line(reference.line, position, delta.reference_distance_m);
  if (!progress || !delta.reference_distance_m) {
    return {};
  }
  const std::optional<double> reference_ms =
      time_at_distance(reference, *delta.reference_distance_m);
  if (!reference_ms) {
    // The car has been placed even though no time is known there, so its progress is still
    // reported.
    return {.delta_ms = std::nullopt, .progress = progress, .trend_ms_per_s = std::nullopt};
  }
  return smooth_delta(delta, elapsed_ms - *reference_ms, *progress, now_ms, smoothing);
}

DeltaReading smooth_delta(LiveDelta& delta, double raw_ms, double progress, double now_ms,
                          double smoothing) {
  const std::optional<double> before_ms = delta.smoothed_delta_ms;
  // The first value is taken whole, as there is nothing to smooth from. After that, 100 followed
  // by a raw 200 at a share of 0.35 gives 135.
  const double delta_ms = before_ms ? *before_ms + smoothing * (raw_ms - *before_ms) : raw_ms;
  delta.smoothed_delta_ms = delta_ms;

  std::deque<LiveDelta::Moment>& history = delta.delta_history;
  history.push_back({.clock_ms = now_ms, .delta_ms = delta_ms});
  // The moment just added always stays, so `front()` below is valid even after a long gap between
  // samples.
  while (history.size() > 1 && now_ms - history.front().clock_ms > trend_window_ms) {
    history.pop_front();
  }

  DeltaReading reading{.delta_ms = delta_ms, .progress = progress, .trend_ms_per_s = std::nullopt};
  const double span_ms = now_ms - history.front().clock_ms;
  if (span_ms > min_trend_span_ms) {
    reading.trend_ms_per_s = (delta_ms - history.front().delta_ms) / (span_ms / 1000.0);
  }
  return reading;
}

void recompute_sector_times(SectorTimer& sectors, const std::optional<DeltaReference>& reference) {
  sectors.set_reference_times(reference ? sector_times_of(*reference, sectors.boundaries)
                                        : SectorTimes{});
}

}  // namespace corvane::session
