#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace corvane::json::detail {

// Whether a byte stands for itself inside a JSON string, in the text and as written: printable
// ASCII other than the quote and the backslash.
constexpr bool is_plain(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
}

inline constexpr uint64_t ones = 0x0101010101010101;
inline constexpr uint64_t high_bits = ones * 0x80;

// The high bit of each byte of `word` that is plain, and of no other. No sum carries into the byte
// above it: each adds two numbers of seven bits at most.
constexpr uint64_t plain_bytes(uint64_t word) {
  constexpr uint64_t low_bits = ones * 0x7F;
  const auto differs_from = [word](char c) { return ((word ^ (ones * c)) & low_bits) + low_bits; };
  const uint64_t printable = (word & low_bits) + ones * (0x80 - 0x20);
  return printable & differs_from('"') & differs_from('\\') & ~word & high_bits;
}

inline uint64_t load_word(const char* bytes) {
  uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// The bytes of a text shorter than eight, in order from the lowest, and above them `filler`'s.
inline uint64_t load_short_word(std::string_view bytes, uint64_t filler) {
  uint64_t word = 0;
  size_t loaded = 0;
  const auto load = [&]<size_t size>(std::integral_constant<size_t, size>) {
    if (bytes.size() - loaded >= size) {
      uint64_t part = 0;
      std::memcpy(&part, bytes.data() + loaded, size);
      word |= part << (8 * loaded);
      loaded += size;
    }
  };
  load(std::integral_constant<size_t, 4>());
  load(std::integral_constant<size_t, 2>());
  load(std::integral_constant<size_t, 1>());
  return word | (filler << (8 * loaded));
}

// How many of the first 16 bytes at `bytes` are plain, or nothing when all are: SSE2 has every
// processor that runs x86-64 code.
inline std::optional<size_t> plain_in_sixteen(const char* bytes) {
#if defined(__SSE2__)
  const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  // Compared as signed bytes, those from 0x80 up lie below 0x20 as well.
  const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8('"')),
                                                    _mm_cmpeq_epi8(chunk, _mm_set1_epi8('\\'))),
                                       _mm_cmplt_epi8(chunk, _mm_set1_epi8(0x20)));
  if (const auto found = static_cast<unsigned>(_mm_movemask_epi8(special))) {
    return static_cast<size_t>(std::countr_zero(found));
  }
  return std::nullopt;
#else
  for (size_t at = 0; at < 16; at += sizeof(uint64_t)) {
    if (const uint64_t special = ~plain_bytes(load_word(bytes + at)) & high_bits) {
      return at + static_cast<size_t>(std::countr_zero(special)) / 8;
    }
  }
  return std::nullopt;
#endif
}

// How many bytes at the start of `text` are plain, looked at sixteen and then eight at a time:
// names, keys and most texts are nothing else.
inline size_t plain_prefix(std::string_view text) {
  if constexpr (std::endian::native != std::endian::little) {
    return static_cast<size_t>(std::ranges::find_if_not(text, is_plain) - text.begin());
  }
  size_t at = 0;
  for (; text.size() - at >= 16; at += 16) {
    if (const auto plain = plain_in_sixteen(text.data() + at)) {
      return at + *plain;
    }
  }
  for (; at < text.size(); at += sizeof(uint64_t)) {
    // A last word shorter than eight bytes is made up with plain ones.
    const uint64_t word = at + sizeof(uint64_t) <= text.size()
                              ? load_word(text.data() + at)
                              : load_short_word(text.substr(at), ones * 'a');
    if (const uint64_t special = ~plain_bytes(word) & high_bits) {
      return at + static_cast<size_t>(std::countr_zero(special)) / 8;
    }
  }
  return text.size();
}

}  // namespace corvane::json::detail
