/*
 * Strips a sample in place, judging it by what earlier calls left in the pacer, so one pacer must
 * see one stream in order.
 */
#include "games/sample_pacer.h"

#include <cmath>

namespace corvane::games {
namespace {

// Six steps of a 60 Hz stream make 100 ms, which rounding could leave just short of a limit of
// 100.
constexpr double standings_interval_ms = 99;

}  // namespace

void SamplePacer::thin(Sample& sample, double now_ms) {
  const SessionInput& input = sample.input;
  const bool milestone = input.session_key != previous_.session_key ||
                         input.car_code != previous_.car_code ||
                         input.lap_count != previous_.lap_count;
  if (milestone) {
    previous_ = input;
  }

  if (milestone || sample.meta != meta_) {
    meta_ = sample.meta;
  } else {
    sample.meta.clear();
  }

  // The clock goes back in a flashback.
  if (milestone || std::abs(now_ms - standings_at_ms_) >= standings_interval_ms) {
    standings_at_ms_ = now_ms;
  } else {
    sample.standings.reset();
  }
}

}  // namespace corvane::games
