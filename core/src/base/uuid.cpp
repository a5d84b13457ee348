/*
 * Makes random UUID text and checks text for the same lower-case, hyphenated form.
 */
#include "base/uuid.h"

#include "base/crypto.h"
#include "base/encoding.h"

namespace corvane {

std::string new_uuid() {
  std::array<uint8_t, 16> bytes{};
  fill_random(bytes);
  bytes[6] = (bytes[6] & 0x0F) | 0x40;  // Version.
  bytes[8] = (bytes[8] & 0x3F) | 0x80;  // Variant.
  std::string text = to_hex(bytes);
  // Ascending order matters, as each position counts the hyphens already put in: 32 digits become
  // groups of 8, 4, 4, 4 and 12.
  for (const size_t position : {8, 13, 18, 23}) {
    text.insert(position, 1, '-');
  }
  return text;
}

bool is_uuid_text(std::string_view text) {
  if (text.size() != uuid_chars) {
    return false;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool hyphen = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace corvane
