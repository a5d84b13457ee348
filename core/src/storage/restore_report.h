#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/json/describe.h"

namespace corvane::storage {

// What restoring a backup added: the rows of the merge and the files beside them.
struct RestoreReport {
  uint64_t setups_added = 0;
  uint64_t sessions_added = 0;
  uint64_t laps_added = 0;
  uint64_t references_added = 0;
  uint64_t events_added = 0;
  uint64_t files_added = 0;
  uint64_t skipped = 0;
  std::vector<std::string> warnings;
};
JSON_RECORD(RestoreReport, (setups_added, sessions_added, laps_added, references_added,
                            events_added, files_added, skipped, warnings))

}  // namespace corvane::storage
