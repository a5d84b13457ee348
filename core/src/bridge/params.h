#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.h"
#include "base/result.h"
#include "base/text.h"

// Readers of a request's parameters: a member counts only when it has the expected type,
// and parameters that are not an object have no members.
namespace corvane::bridge {

// Empty when absent.
inline std::string string_param(const json::Value& params, std::string_view key) {
  const std::string* const text = params[key].as_string();
  return text ? *text : std::string();
}

// An empty text counts as present.
inline std::optional<std::string> optional_text(const json::Value& params, std::string_view key) {
  const std::string* const text = params[key].as_string();
  return text ? std::optional(*text) : std::nullopt;
}

// A text that is not blank, untrimmed.
inline Result<std::string> required_text(const json::Value& params, std::string_view key) {
  std::string text = string_param(params, key);
  if (is_blank(text)) {
    return fail("missing {}", key);
  }
  return text;
}

inline Result<int64_t> i64_param(const json::Value& params, std::string_view key) {
  if (const std::optional<int64_t> number = params[key].as_int64()) {
    return *number;
  }
  return fail("missing or invalid {}", key);
}

inline Result<bool> required_flag(const json::Value& params, std::string_view key) {
  if (const std::optional<bool> flag = params[key].as_bool()) {
    return *flag;
  }
  return fail("missing {}", key);
}

// The record as its struct makes it when the member is absent. A null is not absent.
template <typename Record>
Result<Record> record_param(const json::Value& params, std::string_view key) {
  const json::Value* const member = params.find(key);
  return member ? json::from_value<Record>(*member) : Result<Record>(Record{});
}

// True only for the JSON value true.
inline bool flag_param(const json::Value& params, std::string_view key) {
  return params[key].as_bool().value_or(false);
}

}  // namespace corvane::bridge
