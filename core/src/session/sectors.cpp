/*
 * Times the sectors of a lap as differences between the lap times handed in by the caller. `pass`
 * closes sectors as progress reaches their boundaries, and `finish_lap` closes the last one and
 * clears the current times. `close_sector` does the timing for both and moves the start only when
 * a sector got a time.
 */
#include "session/sectors.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "track/record.h"

namespace corvane::session {

void SectorTimer::set_boundaries(std::vector<double> fractions) {
  std::erase_if(fractions, [](double fraction) { return !track::is_sector_boundary(fraction); });
  std::ranges::sort(fractions);
  boundaries = std::move(fractions);
  // The lists take their length from `boundaries`, so the new ones must be in place first.
  best_times = no_times();
  last_times = no_times();
  reference_times = no_times();
  last_closed.reset();
  start_lap();
}

void SectorTimer::start_lap() {
  current_times = no_times();
  current_index = 0;
  sector_start_ms = 0.0;
}

bool SectorTimer::pass(double progress, bool counts, double lap_time_ms) {
  const size_t before = current_index;
  // One reading can close several sectors. With boundaries 0.33 and 0.66, a progress of 0.9 at 70
  // ms gives the first sector 70 and the second nothing, as no time is left for it.
  while (current_index < boundaries.size() && progress >= boundaries[current_index]) {
    close_sector(counts, lap_time_ms);
  }
  return current_index != before;
}

void SectorTimer::close_sector(bool counts, double lap_time_ms) {
  const size_t index = current_index;
  // Moves on even when no time is given below, or the loop in `pass` would not end. In the last
  // sector it stays where it is.
  current_index = std::min(index + 1, boundaries.size());

  const double time_ms = lap_time_ms - sector_start_ms;
  if (!std::isfinite(time_ms) || time_ms <= 0.0) {
    return;
  }
  current_times[index] = time_ms;
  last_times[index] = time_ms;
  last_closed = ClosedSector{.index = index, .time_ms = time_ms};
  std::optional<double>& best = best_times[index];
  if (counts && (!best || time_ms < *best)) {
    best = time_ms;
  }
  sector_start_ms = lap_time_ms;
}

SectorTimes SectorTimer::finish_lap(bool counts, double lap_time_ms) {
  if (current_index == boundaries.size()) {
    close_sector(counts, lap_time_ms);
  }
  SectorTimes times = current_times;
  start_lap();
  return times;
}

void SectorTimer::rewind(double lap_time_ms) {
  double start_ms = 0.0;
  for (size_t index = 0; index < current_times.size(); ++index) {
    const std::optional<double> time_ms = current_times[index];
    if (!time_ms || start_ms + *time_ms > lap_time_ms) {
      // Dropping the entries and adding them back empties them. With times of 30 and 40, a rewind
      // to 50 keeps the 30 and reopens the second sector, started at 30, because 70 is past 50.
      current_times.resize(index);
      current_times.resize(sector_count());
      current_index = index;
      sector_start_ms = start_ms;
      return;
    }
    start_ms += *time_ms;
  }
}

void SectorTimer::set_reference_times(SectorTimes times) {
  reference_times = times.size() == sector_count() ? std::move(times) : no_times();
}

SectorSummary SectorTimer::summary() const {
  return {
      .boundaries = boundaries,
      .best = best_times,
      .last = last_times,
      .reference = reference_times,
      .current_index = current_index,
  };
}

}  // namespace corvane::session
