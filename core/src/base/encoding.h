#pragma once

#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"

// Bytes as text. Decoding is strict: every byte string has exactly one accepted text.
namespace corvane {

// The standard alphabet, padded.
std::string to_base64(ByteView bytes);
Result<Bytes> from_base64(std::string_view text);

// RFC 4648's alphabet in lower case, without padding.
std::string to_base32(ByteView bytes);
Result<Bytes> from_base32(std::string_view text);

// Lower case.
std::string to_hex(ByteView bytes);
Result<Bytes> from_hex(std::string_view text);

}  // namespace corvane
