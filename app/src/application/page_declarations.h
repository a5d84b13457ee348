#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace corvane::application {

// Where the repository keeps the page's copy of the native side's tables and request records.
inline constexpr std::string_view page_declarations_file = "ui/src/bridge/native.generated.ts";

// What that file must hold: TypeScript declarations written from the native side's own tables and
// JSON descriptions, so that neither side can change them alone.
Result<std::string> page_declarations();

}  // namespace corvane::application
