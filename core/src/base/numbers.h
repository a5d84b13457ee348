#pragma once

#include <algorithm>
#include <charconv>
#include <cmath>
#include <compare>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Arithmetic that is defined for every input, and number texts that ignore the locale. For maxima
// and minima that pass over NaN use std::fmax and std::fmin; for fixed decimals, fmt's "{:.3f}".
namespace corvane {

// What a channel holds when its source gives nothing.
inline constexpr double no_value = std::numeric_limits<double>::quiet_NaN();
inline constexpr double infinity = std::numeric_limits<double>::infinity();

// Truncates towards zero and stops at the ends of the integer's range; NaN becomes 0.
template <std::integral To, std::floating_point From>
constexpr To saturate(From value) {
  using Limits = std::numeric_limits<To>;
  if (__builtin_isnan(value)) {
    return 0;
  }
  if (value <= static_cast<From>(Limits::min())) {
    return Limits::min();
  }
  return value >= static_cast<From>(Limits::max()) ? Limits::max() : static_cast<To>(value);
}

template <std::integral To, std::integral From>
constexpr To saturate(From value) {
  if (std::in_range<To>(value)) {
    return static_cast<To>(value);
  }
  return std::cmp_less(value, 0) ? std::numeric_limits<To>::min() : std::numeric_limits<To>::max();
}

template <std::floating_point T>
std::optional<T> if_finite(T value) {
  return std::isfinite(value) ? std::optional(value) : std::nullopt;
}

template <std::floating_point T>
T finite_or(T value, std::type_identity_t<T> fallback) {
  return std::isfinite(value) ? value : fallback;
}

// Halves round away from zero.
template <std::floating_point T>
T round_to(T value, int decimals) {
  T scale = 1;
  for (int i = 0; i < decimals; ++i) {
    scale *= 10;
  }
  return std::round(value * scale) / scale;
}

// The remainder that is never negative: wrap(-0.25, 1.0) is 0.75.
template <std::floating_point T>
T wrap(T value, std::type_identity_t<T> period) {
  const T remainder = std::fmod(value, period);
  return remainder < 0 ? remainder + std::abs(period) : remainder;
}

// IEEE 754's total order, which has a place for NaN, so that sorting by it is always defined.
struct TotalLess {
  template <std::floating_point T>
  bool operator()(T a, T b) const {
    return std::strong_order(a, b) < 0;
  }
};
inline constexpr TotalLess total_less;

// A stable, ascending sort by a floating-point key.
template <typename Range, typename Key = std::identity>
void sort_total(Range& range, Key key = {}) {
  std::stable_sort(range.begin(), range.end(), [&](const auto& a, const auto& b) {
    return total_less(std::invoke(key, a), std::invoke(key, b));
  });
}

// The whole text as a decimal number, with an optional sign; nothing when it is anything else or
// out of range. Floating types also take "inf" and "nan".
template <typename Number>
std::optional<Number> parse_number(std::string_view text) {
  if (text.starts_with('+') && !text.starts_with("+-")) {
    text.remove_prefix(1);
  }
  Number value{};
  const char* const last = text.data() + text.size();
  const auto [end, error] = std::from_chars(text.data(), last, value);
  return error == std::errc() && end == last ? std::optional(value) : std::nullopt;
}

// The shortest digits that read back exactly, never with an exponent: "90", "0.0001".
std::string format_decimal(double value);
std::string format_decimal(float value);

}  // namespace corvane
