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
  for (const size_t position : {8, 13, 18, 23}) {
    text.insert(position, 1, '-');
  }
  return text;
}

}  // namespace corvane
