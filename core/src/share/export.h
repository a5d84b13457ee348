#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "storage/store.h"

namespace corvane::share {

// The session file of a stored session that has laps. `driver` names the user; an imported session
// keeps the name of whoever drove it.
Result<std::string> build_session_file(storage::Store& store, std::string_view session_id,
                                       std::string_view driver);

// The same for an upload, which only the user's own completed sessions may be.
Result<std::string> export_online_session(storage::Store& store, std::string_view session_id,
                                          std::string_view driver);

}  // namespace corvane::share
