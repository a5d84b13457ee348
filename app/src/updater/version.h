#pragma once

#include <compare>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace corvane::updater {

// A semantic version: major.minor.patch, then an optional pre-release after "-" and optional build
// metadata after "+".
struct Version {
  uint64_t major = 0;
  uint64_t minor = 0;
  uint64_t patch = 0;
  std::vector<std::string> pre_release;
  std::string build;
};

// Fails with "invalid version: <text>" or a narrower reason, as the user is shown.
Result<Version> parse_version(std::string_view text);

// Precedence: numbers, then pre-release (a version without one ranks above one with it, numeric
// identifiers below alphanumeric ones), then, so that no two different versions rank equal, the
// build metadata in byte order.
std::strong_ordering compare(const Version& a, const Version& b);

}  // namespace corvane::updater
