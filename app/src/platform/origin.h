#pragma once

#include <string>
#include <string_view>

namespace corvane::platform {

// The scheme and authority of an absolute URL, lower-cased, as in "corvane://app". Empty for a
// URL without an authority ("about:blank", "file:///etc") and for one that names a user, whose
// authority a prefix check would misread ("http://127.0.0.1:1420@elsewhere.test/").
std::string origin_of(std::string_view url);

}  // namespace corvane::platform
