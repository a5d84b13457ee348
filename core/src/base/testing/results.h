#pragma once

#include <source_location>
#include <stdexcept>

#include "base/result.h"

namespace corvane::testing {

// The value of a result that has to succeed; a failure ends the test with its text and place.
template <typename T, typename Error>
T must(Result<T, Error> result, std::source_location where = std::source_location::current()) {
  if (!result) {
    throw std::runtime_error(fmt::format("{}:{}: {}", where.file_name(), where.line(),
                                         static_cast<std::string>(result.error())));
  }
  return detail::take_value(result);
}

// The text of a result that has to fail: EXPECT_EQ(error_of(load(path)), "damaged").
template <typename T, typename Error>
std::string error_of(const Result<T, Error>& result) {
  return result ? "(no error)" : static_cast<std::string>(result.error());
}

}  // namespace corvane::testing
