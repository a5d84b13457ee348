#pragma once

#include <string>

#include "base/file.h"

namespace corvane::logging {

inline constexpr uint64_t rotate_above_bytes = uint64_t{1024} * 1024;
inline constexpr int rotated_copies = 3;

// Sends the log to "gt7.log" in `folder` from now on, and gives that file's path. A file that has
// passed its size moves to "gt7.log.1", the older copies each moving up by one.
Result<Path> init(const Path& folder);

// A header that names the system, then at most `max_bytes` of the end of the log.
std::string read_diagnostic_log(const Path& folder, size_t max_bytes);

}  // namespace corvane::logging
