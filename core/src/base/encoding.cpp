/*
 * Turns bytes into text and back by regrouping bits, with one Alphabet for each of base64, base32
 * and hex. Encoding and decoding both push bits into the low end of `pending` and count in `bits`
 * those not yet used; older bits above them are stale and are masked or cast away. Padding is no
 * concern of Alphabet: the base64 functions add it after encoding and strip and check it around
 * decoding.
 */
#include "base/encoding.h"

#include <array>

namespace corvane {
namespace {

class Alphabet {
 public:
  // The number of symbols must be a power of two: 64, 32 and 16 give 6, 5 and 4 bits a symbol.
  constexpr explicit Alphabet(std::string_view symbols)
      : symbols_(symbols), symbol_bits_(std::countr_zero(symbols.size())) {
    values_.fill(-1);
    for (size_t i = 0; i < symbols.size(); ++i) {
      values_[static_cast<uint8_t>(symbols[i])] = static_cast<int16_t>(i);
    }
  }

  std::string encode(ByteView bytes) const {
    const auto mask = static_cast<uint32_t>(symbols_.size() - 1);
    std::string text;
    text.reserve(bytes.size() * 8 / symbol_bits_ + 4);
    uint32_t pending = 0;
    int bits = 0;
    for (const uint8_t byte : bytes) {
      pending = pending << 8 | byte;
      for (bits += 8; bits >= symbol_bits_; bits -= symbol_bits_) {
        text += symbols_[pending >> (bits - symbol_bits_) & mask];
      }
    }
    // The last bits are filled up with zeros on the right. "f" is 01100110: 011001 gives Z, and
    // the remaining 10 becomes 100000, which gives g.
    if (bits > 0) {
      text += symbols_[pending << (symbol_bits_ - bits) & mask];
    }
    return text;
  }

  // The bits left over after the last byte must be zero, and fewer than a symbol's.
  Result<Bytes> decode(std::string_view text) const {
    Bytes bytes;
    bytes.reserve(text.size() * symbol_bits_ / 8);
    uint32_t pending = 0;
    int bits = 0;
    for (size_t offset = 0; offset < text.size(); ++offset) {
      const auto symbol = static_cast<uint8_t>(text[offset]);
      if (values_[symbol] < 0) {
        return fail("Invalid symbol {}, offset {}.", symbol, offset);
      }
      pending = pending << symbol_bits_ | static_cast<uint32_t>(values_[symbol]);
      bits += symbol_bits_;
      // A symbol has fewer than 8 bits, so it completes at most one byte.
      if (bits >= 8) {
        bits -= 8;
        bytes.push_back(static_cast<uint8_t>(pending >> bits));
      }
    }
    // A whole symbol that added to no byte is surplus: five base64 symbols are 30 bits, 24 of them
    // used, 6 left.
    if (bits >= symbol_bits_) {
      return fail("Invalid input length: {}", text.size());
    }
    if ((pending & ((1U << bits) - 1)) != 0) {
      return fail("Invalid last symbol {}, offset {}.", static_cast<uint8_t>(text.back()),
                  text.size() - 1);
    }
    return bytes;
  }

 private:
  std::string_view symbols_;
  int symbol_bits_;
  std::array<int16_t, 256> values_{};
};

constexpr Alphabet base64("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/");
constexpr Alphabet base32("abcdefghijklmnopqrstuvwxyz234567");
constexpr Alphabet hex("0123456789abcdef");

size_t base64_padding(size_t symbol_count) {
  // Two symbols need 2 signs, three need 1; the outer remainder turns 4 into 0 for full groups.
  return (4 - symbol_count % 4) % 4;
}

}  // namespace

std::string to_base64(ByteView bytes) {
  std::string text = base64.encode(bytes);
  return text.append(base64_padding(text.size()), '=');
}

Result<Bytes> from_base64(std::string_view text) {
  // With nothing but '=' the search gives npos, and adding 1 wraps to 0, so no symbols are left.
  const std::string_view symbols = text.substr(0, text.find_last_not_of('=') + 1);
  Bytes bytes = TRY(base64.decode(symbols));
  if (text.size() - symbols.size() != base64_padding(symbols.size())) {
    return fail("Invalid padding");
  }
  return bytes;
}

std::string to_base32(ByteView bytes) {
  return base32.encode(bytes);
}

Result<Bytes> from_base32(std::string_view text) {
  return base32.decode(text);
}

std::string to_hex(ByteView bytes) {
  return hex.encode(bytes);
}

Result<Bytes> from_hex(std::string_view text) {
  return hex.decode(text);
}

}  // namespace corvane
