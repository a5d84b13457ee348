#pragma once

#include <string>
#include <string_view>

namespace corvane {

// A random version-4 UUID in its 36-character, lower-case form.
std::string new_uuid();

inline constexpr size_t uuid_chars = 36;

// Whether `text` is a UUID in that form, whatever its version.
bool is_uuid_text(std::string_view text);

}  // namespace corvane
