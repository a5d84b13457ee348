#pragma once

#include <string_view>
#include <type_traits>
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

namespace detail {
using MemberVisitor = bool (*)(void* visit, std::string_view name, const Value& value);
bool walk_scalar_members(std::string_view text, MemberVisitor call, void* visit);
}  // namespace detail

// Gives `visit` each member of an object whose members are all scalars, its name and its value,
// in the order of the text, without a tree. False as soon as the text is anything else or not
// strict JSON, or `visit` answers false; what was visited until then has been.
template <typename Visit>
bool visit_scalar_members(std::string_view text, Visit&& visit) {
  return detail::walk_scalar_members(
      text,
      [](void* callable, std::string_view name, const Value& value) {
        return (*static_cast<std::remove_reference_t<Visit>*>(callable))(name, value);
      },
      &visit);
}

// Where each value of a valid text ends, one past its last character, with the values taken in
// the order in which they begin: the whole value first, then what it holds, depth first.
std::vector<size_t> value_ends(std::string_view text);

}  // namespace corvane::json
