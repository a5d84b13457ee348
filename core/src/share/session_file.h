#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "base/result.h"
#include "games/context.h"
#include "session/lap_summary.h"

// The JSON document in which one stored session travels between installations.
namespace corvane::share {

inline constexpr std::string_view session_file_format = "kelvra7-session";
// Older versions read alike.
inline constexpr uint32_t session_file_version = 2;

inline constexpr size_t max_session_file_bytes = size_t{64} * 1024 * 1024;
inline constexpr size_t max_session_file_laps = 1000;
inline constexpr const char* session_file_too_large = "the session file is too large";

struct FileSession {
  games::SessionContext context;
  std::string id;  // At the installation that wrote the file.
  int64_t started_ms = 0;
  std::optional<int64_t> ended_ms;
  int32_t car_code = 0;
  std::string car_name;
  std::optional<std::string> category;
  std::string track_name;
};
JSON_RECORD(FileSession,
            (context, id, started_ms, ended_ms, car_code, car_name, category, track_name),
            flattened("context"), object_only)

struct FileLap {
  session::LapSummary summary;
  // The blobs as they were stored, in base64.
  std::optional<std::string> samples;
  std::optional<std::string> trace;
};
JSON_RECORD(FileLap, (summary, samples, trace))

struct SessionFile {
  std::string format{session_file_format};
  uint32_t version = session_file_version;
  std::string app_version;
  std::string driver;
  int64_t exported_ms = 0;
  FileSession session;
  std::vector<FileLap> laps;
};
JSON_RECORD(SessionFile, (format, version, app_version, driver, exported_ms, session, laps))

// Reads a text from anywhere; the error is meant for the user. A file that reads has the right form
// and at least one lap, but nothing that it says has been checked, its blobs least of all.
Result<SessionFile> read_session_file(std::string_view text);

// A text fit to be shown on one line: no control characters, at most 120 others, and trimmed.
std::string clean_text(std::string_view text);

}  // namespace corvane::share
