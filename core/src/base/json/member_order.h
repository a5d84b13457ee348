#pragma once

#include <string>
#include <string_view>

namespace corvane::json {

// The same JSON text with the members of every object in ascending byte order of their names;
// members of one name keep their order, and everything else stands as it was written. For replies,
// which are maps whatever order they were built in. `text` must be valid JSON, as the Writer gives
// it.
std::string with_sorted_members(const std::string& text);

}  // namespace corvane::json
