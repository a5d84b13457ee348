#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

#include "analysis/lap_sample.h"
#include "session/sectors.h"
#include "track/geometry.h"

// The live delta: the time the running lap has lost or gained against a reference lap at the same
// place. The place is the game's lap fraction where the game has a good one, and otherwise the
// nearest point of the line that the reference lap drove.
namespace corvane::session {

// The reference lap's time at each of the game's lap fractions, ascending from 0 to 1.
struct FractionTable {
  std::vector<double> fractions;
  std::vector<double> fraction_times;
};

struct DeltaReference {
  track::TrackLine line;
  // Lap time in ms at each point of `line`.
  std::vector<double> line_times;
  std::optional<FractionTable> fraction_table;
  double lap_time_ms = 0.0;
  int32_t lap = 0;
};

// What the delta remembers from one sample to the next, within a lap.
struct LiveDelta {
  struct Moment {
    double clock_ms;
    double delta_ms;
  };

  // Where along the reference line the car was last placed.
  std::optional<double> reference_distance_m;
  std::optional<double> smoothed_delta_ms;
  // The last second, oldest first.
  std::deque<Moment> delta_history;
};

struct DeltaReading {
  // Smoothed; positive is slower than the reference.
  std::optional<double> delta_ms;
  // Share of the lap covered, 0 to 1.
  std::optional<double> progress;
  std::optional<double> trend_ms_per_s;
};

// A reference without a fraction table, or nothing when the samples hold too few usable positions.
std::optional<DeltaReference> reference_line(int32_t lap,
                                             std::span<const analysis::LapSample> samples,
                                             double lap_time_ms);

// Nothing when too few samples carry a lap fraction that moves forward.
std::optional<FractionTable> reference_fraction_table(std::span<const analysis::LapSample> samples,
                                                      double lap_time_ms);

// Where to look for a car whose place on the line is not known yet.
enum class LineSearch : uint8_t {
  // It has just crossed the line.
  near_start,
  // It may be anywhere round the lap: the line came, or changed, while the lap was driven.
  whole_line,
};

// Places the car on `line`, near `last_distance_m` or else where `search` says, moves
// `last_distance_m` there and returns the lap progress. A car far from the line gives nothing and
// moves nothing.
std::optional<double> follow_line(const track::TrackLine& line, track::Point position,
                                  std::optional<double>& last_distance_m,
                                  LineSearch search = LineSearch::near_start);

// The two ways to a reading. It is empty when the car cannot be placed on the reference lap.
DeltaReading delta_by_fraction(LiveDelta& delta, const DeltaReference& reference, double fraction,
                               double elapsed_ms, double now_ms, double smoothing);
DeltaReading delta_by_position(LiveDelta& delta, const DeltaReference& reference,
                               track::Point position, double elapsed_ms, double now_ms,
                               double smoothing);

// Moves the smoothed delta by the share `smoothing` towards `raw_ms` and works out its trend.
DeltaReading smooth_delta(LiveDelta& delta, double raw_ms, double progress, double now_ms,
                          double smoothing);

// Gives the timer the reference lap's time for each of its sectors.
void recompute_sector_times(SectorTimer& sectors, const std::optional<DeltaReference>& reference);

}  // namespace corvane::session
