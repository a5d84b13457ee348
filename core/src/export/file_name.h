#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "export/exported_lap.h"

namespace corvane::lap_export {

// The name to suggest for an export of one lap or, without a number, of several, as in
// "Corvane GT7 Suzuka lap 3.csv". Whatever the context holds, it is a plain file name.
std::string export_file_name(const ExportContext& context, std::optional<int32_t> lap,
                             std::string_view extension);

}  // namespace corvane::lap_export
