/*
 * Brings the text forms of a UUID to a single spelling. The wrapping is stripped first, then the
 * length decides between the hyphenated and the plain form, and the digits are put together again
 * in lower case.
 */
#include "backup/archive/backup_id.h"

#include <algorithm>
#include <array>

#include "base/text.h"

namespace corvane::backup {
namespace {

constexpr size_t hex_digits = 32;
constexpr std::array<size_t, 4> hyphen_positions{8, 13, 18, 23};

bool is_hex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

}  // namespace

std::optional<std::string> canonical_backup_id(std::string_view text) {
  // One wrapping at most is removed: braces after the "urn:uuid:" prefix stay in the text, which
  // is then too long.
  if (text.size() >= 9 && equal_ignoring_ascii_case(text.substr(0, 9), "urn:uuid:")) {
    text.remove_prefix(9);
  } else if (text.size() >= 2 && text.front() == '{' && text.back() == '}') {
    text = text.substr(1, text.size() - 2);
  }
  std::string digits;
  if (text.size() == hex_digits + hyphen_positions.size()) {
    for (size_t i = 0; i < text.size(); ++i) {
      const bool hyphen_here = std::ranges::find(hyphen_positions, i) != hyphen_positions.end();
      // Refuses both a missing hyphen and one in the wrong place.
      if (hyphen_here != (text[i] == '-')) {
        return std::nullopt;
      }
      if (!hyphen_here) {
        digits.push_back(text[i]);
      }
    }
  } else if (text.size() == hex_digits) {
    digits = text;
  } else {
    return std::nullopt;
  }
  // The plain form has had no check but its length until here.
  if (!std::ranges::all_of(digits, is_hex)) {
    return std::nullopt;
  }
  const std::string lower = to_ascii_lower(digits);
  return lower.substr(0, 8) + "-" + lower.substr(8, 4) + "-" + lower.substr(12, 4) + "-" +
         lower.substr(16, 4) + "-" + lower.substr(20);
}

}  // namespace corvane::backup
