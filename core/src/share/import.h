#pragma once

#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "base/result.h"
#include "storage/store.h"

namespace corvane::share {

struct ImportedSession {
  std::string session_id;
  std::string driver;
  size_t laps = 0;
  std::string track_name;
};
JSON_RECORD(ImportedSession, (session_id, driver, laps, track_name))

// Stores the session of a session file, all or nothing. The same session of the same driver
// replaces its earlier import.
//
// The sender is not trusted: texts are cleaned, a lap with an impossible time is left out, a blob
// that does not decode is dropped from its lap, and every lap is analysed afresh. Only one blob is
// held decoded at a time.
Result<ImportedSession> import_session(storage::Store& store, std::string_view text);

}  // namespace corvane::share
