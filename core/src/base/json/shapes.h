#pragma once

#include <concepts>
#include <optional>
#include <string_view>
#include <utility>

// The standard types that have a JSON form, recognised by what they can do.
namespace corvane::json::detail {

template <typename T>
concept Text = std::convertible_to<const T&, std::string_view>;

// std::optional and the smart pointers.
template <typename T>
concept Nullable = requires(T value) {
  *value;
  value.reset();
};

template <typename T>
concept Map = requires { typename T::mapped_type; } && Text<typename T::key_type>;

template <typename T>
concept Sequence = requires(const T& items) { std::begin(items) != std::end(items); };

// std::array, std::pair and std::tuple.
template <typename T>
concept Tuple = requires { std::tuple_size<T>::value; };

}  // namespace corvane::json::detail
