/*
 * Packs a version byte, a secret and an address into one pasteable string, and takes such a string
 * apart again. Parsing checks the prefix, then the base32, then the length and version, and last
 * whether the link can read the address. The first check that fails ends it with an error, so a
 * caller never gets a half-filled code.
 */
#include "remote/wire/engineer_code.h"

#include <algorithm>

#include "base/encoding.h"
#include "base/text.h"
#include "peer/peer.h"

namespace corvane::remote::wire {

std::string encode_base32(ByteView bytes) {
  return to_base32(bytes);
}

Result<Bytes> decode_code(std::string_view text) {
  auto bytes = from_base32(to_ascii_lower(trim(text)));
  if (!bytes) {
    return fail(std::string(invalid_code));
  }
  return std::move(*bytes);
}

std::string format_engineer_code(const Secret& secret, std::string_view address) {
  Bytes binary;
  binary.reserve(1 + secret.size() + address.size());
  binary.push_back(code_version);
  append(binary, secret);
  append(binary, as_bytes(address));
  return std::string(code_prefix) + encode_base32(binary);
}

Result<EngineerCode> parse_engineer_code(std::string_view text) {
  std::string compact;
  for (std::string_view rest = text; !rest.empty();) {
    // Goes by whole characters, since a white space character may take several bytes.
    const DecodedChar next = decode_char(rest);
    if (!is_white_space(next.code_point)) {
      compact.append(rest.substr(0, next.length));
    }
    rest.remove_prefix(next.length);
  }
  compact = to_lower(compact);
  if (!compact.starts_with(code_prefix)) {
    return fail(std::string(not_a_code));
  }
  const Bytes binary = TRY(decode_code(std::string_view(compact).substr(code_prefix.size())));
  // The shortest binary accepted is 1 + 16 + 1 = 18 bytes, so an empty address is refused. Testing
  // the size first keeps `binary[0]` within bounds.
  if (binary.size() < 1 + secret_size + 1 || binary[0] != code_version) {
    return fail(std::string(invalid_code));
  }
  EngineerCode code;
  std::copy_n(binary.begin() + 1, secret_size, code.secret.begin());
  code.address = std::string(as_text(ByteView(binary).subspan(1 + secret_size)));
  if (!peer::readable_address(code.address)) {
    return fail(std::string(invalid_code));
  }
  return code;
}

}  // namespace corvane::remote::wire
