#include "platform/origin.h"

#include <algorithm>

#include "base/text.h"

namespace corvane::platform {

std::string origin_of(std::string_view url) {
  constexpr std::string_view separator = "://";
  const size_t scheme_end = url.find(separator);
  if (scheme_end == 0 || scheme_end == std::string_view::npos) {
    return "";
  }
  const std::string_view scheme = url.substr(0, scheme_end);
  const bool plain_scheme = std::ranges::all_of(scheme, [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' || c == '.' ||
           (c >= '0' && c <= '9');
  });
  const std::string_view rest = url.substr(scheme_end + separator.size());
  const std::string_view authority = rest.substr(0, rest.find_first_of("/?#\\"));
  if (!plain_scheme || authority.empty() || authority.find('@') != std::string_view::npos) {
    return "";
  }
  return to_ascii_lower(scheme) + std::string(separator) + to_ascii_lower(authority);
}

}  // namespace corvane::platform
