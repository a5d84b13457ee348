/*
 * Turns version text into numbers and identifiers, and ranks two versions. Parsing cuts the text
 * from its end: build metadata, then pre-release, then the three numbers. The helpers also receive
 * the whole text, so that an error can show it. Ranking relies on what parsing enforces, above all
 * that numeric pre-release identifiers have no leading zeros.
 */
#include "updater/version.h"

#include <algorithm>
#include <charconv>
#include <tuple>

#include "base/text.h"

namespace corvane::updater {
namespace {

bool is_identifier_char(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

Result<uint64_t> number(std::string_view part, std::string_view text) {
  uint64_t value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  // from_chars stops at the first non-digit without an error, so "8x" would pass as 8 if the end
  // were not compared. A number too large for 64 bits sets the error.
  if (part.empty() || error != std::errc() || end != part.data() + part.size()) {
    return fail("invalid version: {}", text);
  }
  if (part.size() > 1 && part.front() == '0') {
    return fail("invalid version: leading zero in {}", text);
  }
  return value;
}

Result<std::vector<std::string>> identifiers(std::string_view part, std::string_view text,
                                             bool numeric_without_zeros) {
  std::vector<std::string> result;
  for (const std::string_view identifier : split(part, '.')) {
    if (identifier.empty() || !std::ranges::all_of(identifier, is_identifier_char)) {
      return fail("invalid version: {}", text);
    }
    // Set for pre-releases only: 0.8.0-01 is refused, 0.8.0+01 is accepted. The value is
    // discarded; the call is made for its checks.
    if (numeric_without_zeros && is_ascii_digits(identifier)) {
      TRY(number(identifier, text));
    }
    result.emplace_back(identifier);
  }
  return result;
}

std::strong_ordering compare_identifiers(const std::string& a, const std::string& b) {
  const bool a_numeric = is_ascii_digits(a);
  const bool b_numeric = is_ascii_digits(b);
  if (a_numeric && b_numeric) {
    // Without leading zeros the longer number is the larger, so 11 ranks above 2, and equal
    // lengths compare digit by digit. No conversion is needed.
    return a.size() != b.size() ? a.size() <=> b.size() : a <=> b;
  }
  if (a_numeric != b_numeric) {
    return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return a <=> b;
}

}  // namespace

Result<Version> parse_version(std::string_view text) {
  std::string_view rest = text;
  Version version;
  // The plus is looked for first because build metadata may contain hyphens: 0.8.0+a-b has no
  // pre-release.
  if (const size_t plus = rest.find('+'); plus != std::string_view::npos) {
    TRY(identifiers(rest.substr(plus + 1), text, false));
    version.build = rest.substr(plus + 1);
    rest = rest.substr(0, plus);
  }
  // Only the first hyphen separates, so 0.8.0-rc-1 has the single identifier "rc-1".
  if (const size_t dash = rest.find('-'); dash != std::string_view::npos) {
    version.pre_release = TRY(identifiers(rest.substr(dash + 1), text, true));
    rest = rest.substr(0, dash);
  }
  const auto numbers = split(rest, '.');
  if (numbers.size() != 3) {
    return fail("invalid version: {}", text);
  }
  version.major = TRY(number(numbers[0], text));
  version.minor = TRY(number(numbers[1], text));
  version.patch = TRY(number(numbers[2], text));
  return version;
}

std::strong_ordering compare(const Version& a, const Version& b) {
  if (const auto order =
          std::tie(a.major, a.minor, a.patch) <=> std::tie(b.major, b.minor, b.patch);
      order != 0) {
    return order;
  }
  if (a.pre_release.empty() != b.pre_release.empty()) {
    return a.pre_release.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  const size_t common = std::min(a.pre_release.size(), b.pre_release.size());
  for (size_t i = 0; i < common; ++i) {
    if (const auto order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0) {
      return order;
    }
  }
  // When all shared identifiers are equal, the longer list ranks higher: alpha.1 above alpha.
  if (const auto order = a.pre_release.size() <=> b.pre_release.size(); order != 0) {
    return order;
  }
  return a.build <=> b.build;
}

}  // namespace corvane::updater
