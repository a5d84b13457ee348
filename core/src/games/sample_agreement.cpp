#include "games/sample_agreement.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"

namespace corvane::games {
namespace {

// Steps of the lap clock back, or ahead of the time between two samples, that are no larger are
// jitter of the game's timing and of the network.
constexpr double clock_jitter_ms = 300;

// Whether a lap clock read at `after_ms` could have run on from `before_ms` read at `before_at_ms`.
bool runs_on(double before_ms, double before_at_ms, double after_ms, double after_at_ms) {
  const double ran_ms = std::max(after_at_ms - before_at_ms, 0.0);
  return after_ms >= before_ms - clock_jitter_ms &&
         after_ms <= before_ms + ran_ms + clock_jitter_ms;
}

}  // namespace

SampleAccount SampleAccount::of(const Sample& sample, double now_ms) {
  const double lap_ms = sample.values[slot::timing_current_lap_time_game];
  return {.car_code = sample.input.car_code,
          .session_key = sample.input.session_key,
          .lap_count = saturate<int32_t>(sample.values[slot::timing_lap_count]),
          .placed = std::isfinite(sample.values[slot::race_position]),
          .lap_ms = std::isfinite(lap_ms) ? std::optional(lap_ms) : std::nullopt,
          .at_ms = now_ms};
}

bool SampleAccount::agrees_with(const SampleAccount& before) const {
  if (car_code != before.car_code || session_key != before.session_key ||
      lap_count != before.lap_count || placed != before.placed) {
    return false;
  }
  return !before.lap_ms || !lap_ms || runs_on(*before.lap_ms, before.at_ms, *lap_ms, at_ms);
}

bool SampleAccount::closes_lap_after(const SampleAccount& before) const {
  if (car_code != before.car_code || session_key != before.session_key ||
      int64_t{lap_count} != int64_t{before.lap_count} + 1 || placed != before.placed) {
    return false;
  }
  // The new lap's clock began since the last sample of the old one.
  return !lap_ms || runs_on(0, before.at_ms, *lap_ms, at_ms);
}

SampleAccount SampleAccount::carried_over_from(const SampleAccount& before) const {
  SampleAccount after = *this;
  if (!after.lap_ms && after.lap_count == before.lap_count) {
    after.lap_ms = before.lap_ms;
    after.at_ms = before.at_ms;
  }
  return after;
}

}  // namespace corvane::games
