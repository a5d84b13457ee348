/*
 * Both overloads share one template that writes shortest round-trip digits through std::to_chars.
 */
#include "base/numbers.h"

#include <array>

namespace corvane {
namespace {

template <typename T>
std::string shortest_fixed(T value) {
  // The smallest double has 324 decimals.
  std::array<char, 400> digits{};
  const auto result = std::to_chars(digits.begin(), digits.end(), value, std::chars_format::fixed);
  return {digits.data(), result.ptr};
}

}  // namespace

std::string format_decimal(double value) {
  return shortest_fixed(value);
}

// Widening to double first would expose the float's rounding error, so 0.0001f would not give
// "0.0001".
std::string format_decimal(float value) {
  return shortest_fixed(value);
}

}  // namespace corvane
