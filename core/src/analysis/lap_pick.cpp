/*
 * Checks that a LapPick can name a lap, and compares one with a lap's number and time.
 */
#include "analysis/lap_pick.h"

#include <cmath>

#include "base/text.h"

namespace corvane::analysis {
namespace {

constexpr size_t max_session_id_bytes = 1024;
constexpr size_t max_lap_id_bytes = 512;
constexpr double time_tolerance_ms = 0.5;

bool is_id(std::string_view id, size_t max_bytes) {
  return id.size() <= max_bytes && !trim(id).empty();
}

}  // namespace

bool is_valid(const LapPick& pick) {
  if (!is_id(pick.session_id, max_session_id_bytes)) {
    return false;
  }
  // A bad time is refused even when an id is given.
  if (pick.time_ms && !(std::isfinite(*pick.time_ms) && *pick.time_ms > 0)) {
    return false;
  }
  // A blank or overlong id is not rescued by a good number and time.
  return pick.lap_id ? is_id(*pick.lap_id, max_lap_id_bytes) : pick.time_ms && pick.lap >= 1;
}

bool matches(const LapPick& pick, int32_t number, double time_ms) {
  return number == pick.lap && pick.time_ms &&
         std::abs(time_ms - *pick.time_ms) < time_tolerance_ms;
}

}  // namespace corvane::analysis
