#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "analysis/lap_analysis.h"
#include "storage/laps.h"
#include "storage/sessions.h"
#include "storage/store.h"

namespace corvane::storage {

inline constexpr const char* repeated_lap_id = "the session file has two laps with the same id";

struct ImportedLap {
  StoredLap lap;
  std::optional<analysis::LapAnalysis> analysis;
};

// Stores the session of a session file, all or nothing, and returns its id here. Of `session` it
// takes the times, the car, the track and the context.
//
// `origin` identifies the file's session. Importing it again updates the earlier import, which
// ends up with exactly these laps and keeps the user's edits. A lap without an id takes that of an
// earlier import's lap with the same number and time, or else "import:" and its index. Two laps
// with one id fail with `repeated_lap_id`, and nothing is stored.
StoreResult<std::string> import_session_file(Store& store, const StoredSession& session,
                                             std::string_view driver, std::string_view origin,
                                             std::span<const ImportedLap> laps);

}  // namespace corvane::storage
