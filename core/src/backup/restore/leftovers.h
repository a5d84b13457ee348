#pragma once

#include <string>
#include <string_view>

#include "base/file.h"

// What a restore that was killed, or that ran out of disk, can leave in the data folder. The
// user's files are whole either way, because a restore puts each file in place with one link or
// rename; what stays is only the files it was still writing.
namespace corvane::backup {

// ".restore-<uuid>.tmp": a file that a restore writes beside its destination before the file
// takes its place.
std::string restore_staging_name();

// Whether a file in `folder` of the data folder is such a leftover: a staging file anywhere
// (also under the ".restore-old-" name of earlier versions) with the files that SQLite keeps
// beside a store built there, or in "backups" the hidden
// temporary file of an unfinished safety archive.
bool is_restore_leftover(std::string_view folder, std::string_view name);

// Removes every leftover in the data folder and its folders, without following symbolic links.
// Run at start, before anything may restore; failures are ignored.
void remove_restore_leftovers(const Path& data_dir);

}  // namespace corvane::backup
