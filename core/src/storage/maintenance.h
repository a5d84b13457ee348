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

// Deletes the sessions that started more than `days` ago, and returns how many. It spares open,
// imported and favourite sessions and those with a saved reference lap. 0 days keeps everything.
// After a failure, the sessions deleted before it stay deleted.
StoreResult<size_t> apply_retention(Store& store, uint32_t days);

}  // namespace corvane::storage
