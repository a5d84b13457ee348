#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include <fmt/core.h>
#include <tl/expected.hpp>

namespace corvane {

// A value, or the reason why there is none: by default the text that the user sees. Ignoring one
// does not compile; write `std::ignore = ...` where a failure really does not matter.
template <typename T, typename Error = std::string>
class [[nodiscard]] Result : public tl::expected<T, Error> {
 public:
  using tl::expected<T, Error>::expected;

  Result() = default;
  Result(tl::expected<T, Error>&& other) : tl::expected<T, Error>(std::move(other)) {}
};

// Success is `return {};`.
using Status = Result<void>;

// `return fail("track not found");` or `return fail("limit reached ({})", limit);`
inline tl::unexpected<std::string> fail(std::string text) {
  return tl::unexpected<std::string>(std::move(text));
}

template <typename First, typename... Rest>
tl::unexpected<std::string> fail(fmt::format_string<First, Rest...> format, First&& first,
                                 Rest&&... rest) {
  return fail(fmt::format(format, std::forward<First>(first), std::forward<Rest>(rest)...));
}

namespace detail {

template <typename T, typename Error>
T take_value(tl::expected<T, Error>& result) {
  if constexpr (!std::is_void_v<T>) {
    return std::move(*result);
  }
}

}  // namespace detail
}  // namespace corvane

// Gives the value of a Result, or returns its error from the enclosing function:
//   const std::string text = TRY(read_file(path));
#define TRY(...)                                                 \
  __extension__({                                                \
    auto try_result = (__VA_ARGS__);                             \
    if (!try_result) {                                           \
      return tl::make_unexpected(std::move(try_result.error())); \
    }                                                            \
    ::corvane::detail::take_value(try_result);                   \
  })
