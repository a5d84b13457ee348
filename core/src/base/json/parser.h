#pragma once

#include <string_view>
#include <vector>

#include "base/json/value.h"
#include "base/result.h"

namespace corvane::json {

// Arrays and objects nest at most this deep.
inline constexpr int max_depth = 128;

// Reads one value of strict JSON in UTF-8; only white space may follow it. An error ends with its
// place: "trailing characters at line 1 column 4".
Result<Value> parse(std::string_view text);

// The same check, without the memory of a tree.
Status validate(std::string_view text);

// Where each value of a valid text ends, one past its last character, with the values taken in
// the order in which they begin: the whole value first, then what it holds, depth first.
std::vector<size_t> value_ends(std::string_view text);

}  // namespace corvane::json
