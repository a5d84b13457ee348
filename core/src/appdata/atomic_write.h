#pragma once

#include <string_view>

#include "base/file.h"

namespace corvane::appdata {

inline constexpr int max_backup_copies = 5;

// Copy 1 is the newest: backup_copy("dashboard.json", 2) is "dashboard.bak2".
Path backup_copy(const Path& path, int number);

// Replaces a document whole, through the name with the extension "tmp", and creates its folder if
// need be. The previous content becomes the first of `copies` numbered backup copies, at most
// `max_backup_copies`. A kill at any point leaves the old document or the new one. Writes to one
// path, or to paths that share the temporary file, take turns.
Status write_atomic(const Path& path, std::string_view content, int copies = 0);

// Removes a document with its backup copies and its temporary file, so that it cannot come back.
Status remove_document(const Path& path);

}  // namespace corvane::appdata
