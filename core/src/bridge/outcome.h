#pragma once

#include <optional>

#include "base/json.h"
#include "base/result.h"

namespace corvane::bridge {

// The answer to a request: its value as JSON text, or the error text that the page gets.
using Reply = Result<json::Raw>;

// What one tier of the request routing makes of a method: its reply, or `pass` when the method is
// not its own.
using MethodOutcome = std::optional<Reply>;
inline constexpr std::nullopt_t pass = std::nullopt;

template <typename T>
Reply reply(const T& value) {
  return json::Raw{json::write(value)};
}

inline Reply null_reply() {
  return reply(nullptr);
}

// A result's value (null when it has none to give) or its error.
template <typename T, typename Error>
Reply reply(const Result<T, Error>& result) {
  if (!result) {
    return fail(static_cast<std::string>(result.error()));
  }
  if constexpr (std::is_void_v<T>) {
    return null_reply();
  } else {
    return reply(*result);
  }
}

}  // namespace corvane::bridge
