/*
 * Converts text fields: reading stops at the first zero byte, writing cuts text to the field and
 * zeroes the rest, and a field outside the datagram is skipped.
 */
#include "protocol/wire.h"

#include <algorithm>

#include "base/text.h"

namespace corvane::protocol {

std::string WireReader::operator[](TextField field) const {
  const auto bytes = part(field.offset, field.size).bytes();
  return repair_utf8(std::string(bytes.begin(), std::ranges::find(bytes, 0)));
}

void WireWriter::set(TextField field, std::string_view text) const {
  const auto bytes = part(field.offset, field.size).bytes_;
  std::ranges::fill(bytes, 0);
  std::ranges::copy(text.substr(0, bytes.size()), bytes.begin());
}

}  // namespace corvane::protocol
