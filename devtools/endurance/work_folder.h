#pragma once

#include <optional>
#include <string>

#include "base/file.h"
#include "base/result.h"

namespace corvane::endurance {

// Where a run keeps the program's data folder, its log and its figures: the given folder, created
// when missing, or a new one in the temporary folder. It stays after the run, for a look at what
// went wrong.
Result<Path> make_work_folder(const std::optional<std::string>& given, std::string_view run);

// corvane-devtools, from the folder that this program was started from.
Path devtools_beside_this_program();

}  // namespace corvane::endurance
