#pragma once

#include <chrono>
#include <cstdint>

// Code that decides by the time takes it as an argument, so that its tests never sleep; only the
// loop or request at the top reads these clocks.
namespace corvane {

using SteadyClock = std::chrono::steady_clock;
using Instant = SteadyClock::time_point;
using Milliseconds = std::chrono::milliseconds;

// Wall-clock milliseconds since the Unix epoch; 0 when the clock stands before it.
int64_t now_ms();

// now_ms() as this program was loaded.
int64_t program_started_ms();

inline double elapsed_ms(Instant from, Instant to = SteadyClock::now()) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// A date and time in UTC. Months and days count from 1.
struct CivilTime {
  int year;
  int month;
  int day;
  int hour;
  int minute;
  int second;
  int millisecond;
};

// Times outside the years 0 to 9999 stop at those ends.
CivilTime to_civil_time(int64_t unix_ms);

}  // namespace corvane
