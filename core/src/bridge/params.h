#pragma once

#include <string>
#include <string_view>

#include "base/json/value.h"

// Lenient readers of a request's parameters: a member counts only when it has the expected type,
// and parameters that are not an object have no members.
namespace corvane::bridge {

// Empty when absent.
inline std::string string_param(const json::Value& params, std::string_view key) {
  const std::string* const text = params[key].as_string();
  return text ? *text : std::string();
}

// True only for the JSON value true.
inline bool flag_param(const json::Value& params, std::string_view key) {
  return params[key].as_bool().value_or(false);
}

}  // namespace corvane::bridge
