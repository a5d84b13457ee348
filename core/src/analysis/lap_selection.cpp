/*
 * Narrows a session's laps to those fit for a purpose by filtering vectors of pointers, which
 * keeps the laps' order. The pointers refer to the caller's laps, which must outlive the
 * selection.
 */
#include "analysis/lap_selection.h"

#include <algorithm>
#include <cmath>

#include "analysis/statistics.h"

namespace corvane::analysis {
namespace {

constexpr size_t min_known_lengths = 3;
constexpr double length_tolerance = 0.03;
constexpr double slowest_clean_ratio = 1.07;

template <typename Test>
void keep_if(LapSelection& laps, Test test) {
  std::erase_if(laps, [&](const LapAnalysis* lap) { return !test(*lap); });
}

std::optional<double> usual_length_m(const LapSelection& laps) {
  std::vector<double> lengths = collect(laps, [](const LapAnalysis* lap) {
    return lap->length_m > 0 ? std::optional(lap->length_m) : std::nullopt;
  });
  // With fewer than three known lengths there is no usual one, and clean_laps skips its length
  // test.
  return lengths.size() < min_known_lengths ? std::nullopt : median(std::move(lengths));
}

}  // namespace

LapSelection all_laps(std::span<const LapAnalysis> laps) {
  LapSelection all;
  for (const LapAnalysis& lap : laps) {
    all.push_back(&lap);
  }
  return all;
}

LapSelection valid_laps(std::span<const LapAnalysis> laps) {
  LapSelection valid = all_laps(laps);
  keep_if(valid, [](const LapAnalysis& lap) { return lap.valid && lap.time_ms > 0; });
  return valid;
}

LapSelection clean_laps(LapSelection laps) {
  if (const auto usual_m = usual_length_m(laps)) {
    keep_if(laps, [&](const LapAnalysis& lap) {
      // Laps of unknown length stay. With a usual length of 5000 m, up to 150 m either way is
      // accepted.
      return lap.length_m <= 0 || std::abs(lap.length_m - *usual_m) <= length_tolerance * *usual_m;
    });
  }
  keep_if(laps, [](const LapAnalysis& lap) { return !lap.in_pit && lap.time_ms > 0; });
  if (!laps.empty()) {
    // Found only after the other filters, so that a cut lap's short time cannot set the pace: 90
    // 000 ms allows 96 300. The check above matters because an empty range has no minimum.
    const double fastest_ms = std::ranges::min(laps, {}, &LapAnalysis::time_ms)->time_ms;
    keep_if(laps, [&](const LapAnalysis& lap) {
      return lap.time_ms <= slowest_clean_ratio * fastest_ms;
    });
  }
  return laps;
}

LapSelection laps_with_splits(LapSelection laps) {
  keep_if(laps, [](const LapAnalysis& lap) {
    return lap.splits.size() == split_count && lap.length_m > 0;
  });
  return laps;
}

}  // namespace corvane::analysis
