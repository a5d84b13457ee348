#include "games/sample_agreement.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "base/numbers.h"

namespace corvane::games {
namespace {

// Steps of the lap clock back, or ahead of the time between two samples, that are no larger are
// jitter of the game's timing and of the network.
constexpr double clock_jitter_ms = 300;

}  // namespace

void SampleAgreement::add(Sample sample, double now_ms, std::vector<Sample>& released) {
  const Account account = account_of(sample, now_ms);
  if (!agreed_) {
    agreed_ = account;
    released.push_back(std::move(sample));
    return;
  }
  if (!held_.empty() && !agree(held_account_, account)) {
    held_.clear();
  }
  if (held_.empty() && agree(*agreed_, account)) {
    agreed_ = carried_over(*agreed_, account);
    released.push_back(std::move(sample));
    return;
  }
  held_account_ = held_.empty() ? account : carried_over(held_account_, account);
  held_.push_back(std::move(sample));
  if (held_.size() == samples_to_agree) {
    agreed_ = held_account_;
    std::ranges::move(held_, std::back_inserter(released));
    held_.clear();
  }
}

SampleAgreement::Account SampleAgreement::account_of(const Sample& sample, double now_ms) {
  const double lap_ms = sample.values[slot::timing_current_lap_time_game];
  return {.car_code = sample.input.car_code,
          .session_key = sample.input.session_key,
          .lap_count = saturate<int32_t>(sample.values[slot::timing_lap_count]),
          .lap_ms = std::isfinite(lap_ms) ? std::optional(lap_ms) : std::nullopt,
          .at_ms = now_ms};
}

bool SampleAgreement::agree(const Account& before, const Account& after) {
  if (after.car_code != before.car_code || after.session_key != before.session_key ||
      after.lap_count != before.lap_count) {
    return false;
  }
  if (!before.lap_ms || !after.lap_ms) {
    return true;
  }
  const double ran_ms = std::max(after.at_ms - before.at_ms, 0.0);
  return *after.lap_ms >= *before.lap_ms - clock_jitter_ms &&
         *after.lap_ms <= *before.lap_ms + ran_ms + clock_jitter_ms;
}

SampleAgreement::Account SampleAgreement::carried_over(const Account& before, Account after) {
  if (!after.lap_ms && after.lap_count == before.lap_count) {
    after.lap_ms = before.lap_ms;
    after.at_ms = before.at_ms;
  }
  return after;
}

}  // namespace corvane::games
