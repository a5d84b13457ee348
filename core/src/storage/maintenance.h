#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "storage/store.h"

namespace corvane::storage {

// Deletes a session with everything stored under it, except laps queued for the ranking. An
// unknown id is no error. The session's recording goes too unless another session shares it or it
// lies outside the recordings folder beside the store; a failure to remove the file is only
// logged.
StoreStatus delete_session(Store& store, std::string_view session_id);

// The wall-clock times that pruning by age reads, in ms since the Unix epoch.
struct RetentionClock {
  int64_t now_ms;
  // When this program started: nothing it stored since is pruned.
  int64_t program_started_ms;
};

// Deletes the sessions that started more than `days` before the newest session stored by an
// earlier run of the program, or before now when that is earlier, and returns how many. A clock
// set ahead of every stored session so deletes nothing that a right clock would keep. It spares
// open, imported and favourite sessions, those with a saved reference lap, and those of this run.
// 0 days keeps everything. After a failure, the sessions deleted before it stay deleted.
StoreResult<size_t> apply_retention(Store& store, uint32_t days, RetentionClock clock);

}  // namespace corvane::storage
