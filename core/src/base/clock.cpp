/*
 * Reads the wall clock as Unix milliseconds and splits such a value into UTC date and time fields
 * by calendar arithmetic alone, without the system's time zone.
 */
#include "base/clock.h"

#include <algorithm>

namespace corvane {
namespace {

// Set once, during the initialisation of this file's globals, and constant from then on.
const int64_t loaded_ms = now_ms();

}  // namespace

int64_t now_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  return std::max<int64_t>(0, std::chrono::floor<Milliseconds>(since_epoch).count());
}

int64_t program_started_ms() {
  return loaded_ms;
}

CivilTime to_civil_time(int64_t unix_ms) {
  constexpr int64_t year_0_ms = -62'167'219'200'000;
  constexpr int64_t year_10000_ms = 253'402'300'800'000;
  // The upper bound is exclusive, hence the - 1: the latest result is 9999-12-31 23:59:59.999.
  const std::chrono::sys_time<Milliseconds> time(
      Milliseconds(std::clamp(unix_ms, year_0_ms, year_10000_ms - 1)));
  // Rounds down, also before 1970: -1 ms belongs to 1969-12-31, and the time since that midnight
  // is 23:59:59.999, never negative.
  const auto midnight = std::chrono::floor<std::chrono::days>(time);
  const std::chrono::year_month_day date(midnight);
  const std::chrono::hh_mm_ss clock(time - midnight);
  return {
      .year = static_cast<int>(date.year()),
      .month = static_cast<int>(static_cast<unsigned>(date.month())),
      .day = static_cast<int>(static_cast<unsigned>(date.day())),
      .hour = static_cast<int>(clock.hours().count()),
      .minute = static_cast<int>(clock.minutes().count()),
      .second = static_cast<int>(clock.seconds().count()),
      .millisecond = static_cast<int>(clock.subseconds().count()),
  };
}

}  // namespace corvane
