#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "base/json/describe.h"

namespace corvane::session {

// One time in ms for each sector, in track order; nothing for a sector without one.
using SectorTimes = std::vector<std::optional<double>>;

struct SectorSummary {
  std::vector<double> boundaries;
  SectorTimes best;
  SectorTimes last;
  SectorTimes reference;
  size_t current_index = 0;
};
JSON_RECORD(SectorSummary, (boundaries, best, last, reference, current_index))

struct ClosedSector {
  size_t index = 0;
  double time_ms = 0;
};

// Times the sectors between fixed fractions of the lap. Read the members freely, but change them
// only through the functions: every list of times has one entry more than `boundaries`.
//
// A sector can set a best time only when it `counts`.
struct SectorTimer {
  // Ascending, strictly between 0 and 1.
  std::vector<double> boundaries;
  SectorTimes current_times = SectorTimes(1);
  SectorTimes best_times = SectorTimes(1);
  // The latest time of each sector, from any lap.
  SectorTimes last_times = SectorTimes(1);
  SectorTimes reference_times = SectorTimes(1);
  std::optional<ClosedSector> last_closed;
  size_t current_index = 0;
  // The lap time at which the current sector began.
  double sector_start_ms = 0;

  // Sorts the fractions, drops those outside the lap, and forgets every time.
  void set_boundaries(std::vector<double> fractions);

  void start_lap();

  // Closes every sector whose end lies at or before the lap progress, and tells whether any did.
  bool pass(double progress, bool counts, double lap_time_ms);

  // A sector that took no time gets none, and the next one is timed from the older start.
  void close_sector(bool counts, double lap_time_ms);

  // At the line: gives the lap's times and starts the next lap. The last sector gets a time only
  // when the car was seen to enter it.
  SectorTimes finish_lap(bool counts, double lap_time_ms);

  // Reopens the sectors of this lap that ended after `lap_time_ms`.
  void rewind(double lap_time_ms);

  // A list of the wrong length clears them.
  void set_reference_times(SectorTimes times);

  SectorSummary summary() const;

 private:
  size_t sector_count() const { return boundaries.size() + 1; }
  SectorTimes no_times() const { return SectorTimes(sector_count()); }
};

}  // namespace corvane::session
