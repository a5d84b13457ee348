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

// The reply of a data method, which the dispatcher sends with the members of every object in order
// of their names: written in that order from the start, it need not be sorted again.
template <typename T>
Reply sorted_reply(const T& value) {
  return json::write_by_name(value);
}

namespace detail {

template <typename T, typename Error, typename Write>
Reply result_reply(const Result<T, Error>& result, Write write) {
  if (!result) {
    return fail(static_cast<std::string>(result.error()));
  }
  if constexpr (std::is_void_v<T>) {
    return null_reply();
  } else {
    return write(*result);
  }
}

}  // namespace detail

// A result's value (null when it has none to give) or its error.
template <typename T, typename Error>
Reply reply(const Result<T, Error>& result) {
  return detail::result_reply(result, [](const auto& value) { return reply(value); });
}

template <typename T, typename Error>
Reply sorted_reply(const Result<T, Error>& result) {
  return detail::result_reply(result, [](const auto& value) { return sorted_reply(value); });
}

}  // namespace corvane::bridge
