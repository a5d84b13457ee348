#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace corvane::backup {

// Reads a UUID in any of its standard text forms (hyphenated, 32 digits, in braces, after
// "urn:uuid:"), digits of either case, and gives its 36-character lower-case hyphenated form. The
// restore names folders by that form, so that every accepted id gives the same safe name.
std::optional<std::string> canonical_backup_id(std::string_view text);

}  // namespace corvane::backup
