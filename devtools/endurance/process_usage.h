#pragma once

#include <sys/types.h>

#include "base/result.h"

namespace corvane::endurance {

// What a running process holds and has spent, read from /proc.
struct ProcessUsage {
  double rss_mib = 0;
  // Its share of pages shared with others, such as the libraries'.
  double pss_mib = 0;
  // On the processor, summed over the threads that are still running; to the nanosecond, where the
  // process's own figure counts clock ticks.
  double cpu_s = 0;
};

Result<ProcessUsage> process_usage(pid_t process);

}  // namespace corvane::endurance
