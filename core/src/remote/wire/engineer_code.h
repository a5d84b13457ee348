#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/bytes.h"
#include "base/result.h"

// The engineer code that a driver hands out: "gt7eng", then the lower-case base32 of a version
// byte, the share's secret and the driver's endpoint address in the link's own serialised form.
namespace corvane::remote::wire {

inline constexpr std::string_view code_prefix = "gt7eng";
inline constexpr uint8_t code_version = 1;
inline constexpr size_t secret_size = 16;

inline constexpr std::string_view invalid_code = "invalid code";
inline constexpr std::string_view not_a_code = "this is not a Corvane engineer code";

using Secret = std::array<uint8_t, secret_size>;

struct EngineerCode {
  Secret secret{};
  // Opaque: only the link reads it.
  std::string address;
};

// Lower case, without padding.
std::string encode_base32(ByteView bytes);
// Either case, with white space at the ends; otherwise only what encoding produces. Fails with
// `invalid_code`.
Result<Bytes> decode_code(std::string_view text);

std::string format_engineer_code(const Secret& secret, std::string_view address);
// Takes the code as typed or pasted: white space anywhere, either case. A code whose address the
// link cannot read is an `invalid_code` here, before anything is dialled.
Result<EngineerCode> parse_engineer_code(std::string_view text);

}  // namespace corvane::remote::wire
