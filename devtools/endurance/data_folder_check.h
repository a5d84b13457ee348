#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/file.h"
#include "base/result.h"

namespace corvane::endurance {

struct StoredLapRow {
  std::string session_id;
  std::string lap_id;
  int32_t lap = 0;
  double time_ms = 0;
};

// Every lap in the data folder's store, in the order stored; none without a store. Only while the
// program is not running, or through its own writes.
Result<std::vector<StoredLapRow>> read_stored_laps(const Path& data_dir);

// What is wrong with the files that the program writes in its data folder, a line for each: the
// store must pass SQLite's integrity and foreign-key checks, the pending journal must load as the
// storage thread loads it, every document and its backup copies must read as JSON, the rejected
// writes' file must hold only whole JSON lines, and every recording must load. None when all do.
std::vector<std::string> damaged_files(const Path& data_dir);

}  // namespace corvane::endurance
