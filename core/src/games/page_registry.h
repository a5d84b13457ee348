#pragma once

#include <string>
#include <string_view>

#include "base/result.h"

namespace corvane::games {

// Where the repository keeps the page's copy of the catalogues.
inline constexpr std::string_view page_registry_file = "ui/src/telemetry/registry.json";

// What that file must hold: the channels, the games with their channels, and the values that GT7
// cannot provide.
Result<std::string> page_registry();

}  // namespace corvane::games
