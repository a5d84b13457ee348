#pragma once

#include <string_view>

#include "base/file.h"

namespace corvane::appdata {

inline constexpr int max_backup_copies = 5;

// The largest document that the interface may save; a longer file counts as damaged.
inline constexpr size_t max_document_bytes = size_t{32} * 1024 * 1024;

// Copy 1 is the newest: backup_copy("dashboard.json", 2) is "dashboard.bak2".
Path backup_copy(const Path& path, int number);

// Whether a document's content is whole: only such content may become a backup copy.
using SoundCheck = bool (*)(std::string_view content);
bool is_json(std::string_view content);

// Replaces a document whole, through the name with the extension "tmp", and creates its folder if
// need be. A kill at any point leaves the old document or the new one. Writes to one path, or to
// paths that share the temporary file, take turns.
//
// With `copies`, at most `max_backup_copies`, the previous content becomes the first numbered
// backup copy and the older copies move up by one. Content that is damaged (longer than
// `max_document_bytes`, or failing `is_sound`) is set aside instead and every copy stays where it
// is, since those are what a reader falls back on: losing a sound copy to a damaged one would
// leave nothing to fall back on after two saves. A save that cannot set such content aside fails.
Status write_atomic(const Path& path, std::string_view content, int copies = 0,
                    SoundCheck is_sound = is_json);

// Renames a file that cannot be read to the first free name of "<name>.damaged", "-2", "-3" ...
// and gives that name. Such files are never read back, and nothing is replaced.
Result<Path> set_damaged_aside(const Path& path);

// The name that set_damaged_aside() would give `path` now.
Result<Path> free_damaged_name(const Path& path);

// Removes a document with its backup copies and its temporary file, so that it cannot come back.
Status remove_document(const Path& path);

}  // namespace corvane::appdata
