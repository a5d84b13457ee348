#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "base/bytes.h"
#include "base/json.h"

namespace corvane::storage::sqlite {

template <typename T>
inline constexpr bool is_optional = false;
template <typename T>
inline constexpr bool is_optional<std::optional<T>> = true;

// A value for one placeholder: NULL, INTEGER, REAL, TEXT or BLOB. SQLite binds a NaN as NULL.
using Parameter = std::variant<std::monostate, int64_t, double, std::string, ByteView>;

// An empty optional is NULL, a bool is 0 or 1, an enumeration is its name and a record is its JSON
// text. A blob is only viewed, so it must outlive the binding.
template <typename T>
Parameter to_parameter(const T& value) {
  if constexpr (std::same_as<T, Parameter>) {
    return value;
  } else if constexpr (is_optional<T>) {
    return value ? to_parameter(*value) : Parameter();
  } else if constexpr (std::integral<T>) {
    return static_cast<int64_t>(value);
  } else if constexpr (std::floating_point<T>) {
    return static_cast<double>(value);
  } else if constexpr (std::is_enum_v<T>) {
    return std::string(json::name_of(value));
  } else if constexpr (std::convertible_to<const T&, std::string_view>) {
    return std::string(value);
  } else if constexpr (std::convertible_to<const T&, ByteView>) {
    return ByteView(value);
  } else {
    return json::write(value);
  }
}

}  // namespace corvane::storage::sqlite
