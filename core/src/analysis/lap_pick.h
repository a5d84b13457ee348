#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "base/json/describe.h"

namespace corvane::analysis {

// The page's choice of one stored lap: by its id, or else by its number and time.
struct LapPick {
  std::string session_id;
  std::optional<std::string> lap_id;
  int32_t lap = 0;
  // Tells laps of one number apart, as after a restart.
  std::optional<double> time_ms;
};
JSON_RECORD(LapPick, (session_id, lap_id, lap, time_ms), defaulted("lap"), refuse_unknown)

struct ComparisonQuery {
  LapPick a;
  LapPick b;
};
JSON_RECORD(ComparisonQuery, (a, b), refuse_unknown)

// Whether the pick can name a lap at all.
bool is_valid(const LapPick& pick);

// Whether a lap has the pick's number and, to within half a millisecond, its time.
bool matches(const LapPick& pick, int32_t number, double time_ms);

// How many of the lap summaries match the pick: 0, 1, or 2 for several.
template <typename Summaries>
int count_matching_laps(const Summaries& laps, const LapPick& pick) {
  const auto count = std::ranges::count_if(
      laps, [&](const auto& lap) { return matches(pick, lap.number, lap.time_ms); });
  return count > 1 ? 2 : static_cast<int>(count);
}

}  // namespace corvane::analysis
