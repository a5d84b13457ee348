/*
 * Works out pace, consistency and fuel figures from the finished laps. One pass sorts the laps
 * into series with the newest first, and the averages then take the front of a series. Missing
 * data comes out as NaN, so callers need no separate check for short sessions.
 */
#include "session/lap_statistics.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "base/numbers.h"

namespace corvane::session {
namespace {

constexpr size_t rolling_laps = 5;
constexpr size_t typical_lap_candidates = 7;
constexpr size_t typical_laps = 3;
constexpr double median_tolerance = 0.07;
constexpr double min_plausible_lap_ms = 1000.0;
constexpr double max_plausible_lap_ms = 3'600'000.0;
// Below this the game has fuel use switched off.
constexpr double min_fuel_used = 0.001;

// What each kind of figure is drawn from, newest lap first.
struct Series {
  std::vector<double> valid_times_ms;
  std::vector<double> plausible_times_ms;
  std::vector<double> fuel_used;
};

// An excluded invalid lap contributes nothing. When invalid laps are allowed, they count towards
// plausible times and fuel, but never towards the valid times behind the rolling average and
// consistency.
Series series_of(std::span<const LapRecord> laps, bool exclude_invalid_laps) {
  Series series;
  for (auto record = laps.rbegin(); record != laps.rend(); ++record) {
    const LapSummary& lap = record->summary;
    if (lap.valid) {
      series.valid_times_ms.push_back(lap.time_ms);
    } else if (exclude_invalid_laps) {
      continue;
    }
    if (lap.time_ms > min_plausible_lap_ms && lap.time_ms < max_plausible_lap_ms) {
      series.plausible_times_ms.push_back(lap.time_ms);
    }
    if (lap.fuel_used && *lap.fuel_used > min_fuel_used) {
      series.fuel_used.push_back(*lap.fuel_used);
    }
  }
  return series;
}

// Relies on the series running from newest to oldest. The result is a view, so the values must
// outlive it; a shorter series is returned whole.
std::span<const double> newest(std::span<const double> values, size_t count) {
  return values.first(std::min(count, values.size()));
}

double mean(std::span<const double> values) {
  if (values.empty()) {
    return no_value;
  }
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double standard_deviation(std::span<const double> values) {
  // A single lap has no spread to speak of, so the result is NaN and not zero. For 90000 and 90200
  // the mean is 90100 and the deviation 100.
  if (values.size() < 2) {
    return no_value;
  }
  const double centre = mean(values);
  double squares = 0.0;
  for (const double value : values) {
    squares += (value - centre) * (value - centre);
  }
  return std::sqrt(squares / static_cast<double>(values.size()));
}

}  // namespace

LapStatistics lap_statistics(std::span<const LapRecord> laps, const Settings& settings) {
  LapStatistics statistics;
  statistics.exclude_invalid_laps = settings.exclude_invalid_laps;
  statistics.fuel_window = settings.fuel_window;
  if (laps.empty()) {
    return statistics;
  }
  const LapSummary& last = laps.back().summary;
  const Series series = series_of(laps, settings.exclude_invalid_laps);

  if (const LapRecord* best = best_lap(laps)) {
    statistics.best_ms = best->summary.time_ms;
    // The last lap is taken whether valid or not, so the difference is negative when an invalid
    // lap beat the best valid one.
    statistics.last_vs_best_ms = last.time_ms - statistics.best_ms;
  }
  const std::span<const double> recent_ms = newest(series.valid_times_ms, rolling_laps);
  statistics.rolling_average_ms = mean(recent_ms);
  statistics.consistency_ms = standard_deviation(recent_ms);
  // The median filter sees up to seven laps, and the newest three that survive make the typical
  // lap.
  const std::vector<double> ordinary_ms =
      times_near_median(newest(series.plausible_times_ms, typical_lap_candidates));
  statistics.typical_lap_ms = mean(newest(ordinary_ms, typical_laps));

  // A window of 0 averages one lap. The statistics keep the setting as given, because
  // `holds_under` compares it with the raw value.
  const uint64_t window = std::max<uint64_t>(settings.fuel_window, 1);
  statistics.fuel_last_lap = last.fuel_used.value_or(no_value);
  statistics.fuel_average_all = mean(series.fuel_used);
  statistics.fuel_average_3 = mean(newest(series.fuel_used, 3));
  statistics.fuel_average_5 = mean(newest(series.fuel_used, 5));
  statistics.fuel_average_rolling = mean(newest(series.fuel_used, window));
  return statistics;
}

std::vector<double> times_near_median(std::span<const double> times_ms) {
  std::vector<double> kept(times_ms.begin(), times_ms.end());
  if (kept.empty()) {
    return kept;
  }
  std::vector<double> sorted = kept;
  sort_total(sorted);
  // Sorting a copy leaves `kept` in its given order, which the caller needs to pick the newest.
  // For 90, 91, 92 and 140 s the median is index 2, 92 s; the band is 6.44 s either way, so only
  // 140 is dropped.
  const double median_ms = sorted[sorted.size() / 2];
  std::erase_if(kept, [median_ms](double time_ms) {
    // The negated comparison also drops NaN, which `>` would have kept.
    return !(std::abs(time_ms - median_ms) <= median_tolerance * median_ms);
  });
  return kept;
}

}  // namespace corvane::session
