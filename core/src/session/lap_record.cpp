/*
 * Tells whether a record is a given lap and finds the fastest valid lap. Both searches share one
 * scan and return a pointer into the caller's span, so it lasts only while those records stay in
 * place.
 */
#include "session/lap_record.h"

#include <cmath>

namespace corvane::session {
namespace {

constexpr double same_lap_tolerance_ms = 0.5;

template <typename Predicate>
const LapRecord* fastest_valid(std::span<const LapRecord> laps, Predicate qualifies) {
  const LapRecord* best = nullptr;
  for (const LapRecord& lap : laps) {
    if (lap.summary.valid && qualifies(lap) &&
        (best == nullptr || lap.summary.time_ms < best->summary.time_ms)) {
      best = &lap;
    }
  }
  return best;
}

}  // namespace

bool LapRecord::is_lap(int32_t number, std::optional<double> time_ms) const {
  // For a lap of 90000.0 ms, 90000.4 matches and 90000.5 does not.
  return summary.number == number &&
         (!time_ms || std::abs(summary.time_ms - *time_ms) < same_lap_tolerance_ms);
}

const LapRecord* best_lap(std::span<const LapRecord> laps) {
  return fastest_valid(laps, [](const LapRecord&) { return true; });
}

const LapRecord* best_lap_with_samples(std::span<const LapRecord> laps) {
  return fastest_valid(laps, [](const LapRecord& lap) { return lap.samples.has_value(); });
}

}  // namespace corvane::session
