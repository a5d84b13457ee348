/*
 * Decodes, measures, cuts and converts UTF-8 text. Most functions rest on scan, which steps
 * through the text with decode_char and gives a byte offset that callers use to cut a view without
 * splitting a character. Functions that build new text from code points go through to_chars and
 * append_char, which turns bad bytes into U+FFFD on the way. Splitting, replacing and the ASCII
 * helpers work on plain bytes instead and leave bad bytes as they are.
 */
#include "base/text.h"

#include <algorithm>
#include <array>

#include <utf8proc.h>

namespace corvane {
namespace {

bool is_continuation(char byte) {
  return (byte & 0xC0) == 0x80;
}

// Bytes of multi-byte characters lie outside 'A' to 'Z' whether char is signed or not, so they
// pass unchanged.
char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Calls `visit(character, offset)` until it answers false; gives the offset at which that happened.
template <typename Visit>
size_t scan(std::string_view text, Visit visit) {
  size_t offset = 0;
  while (offset < text.size()) {
    const DecodedChar next = decode_char(text.substr(offset));
    if (!visit(next, offset)) {
      break;
    }
    // The length is at least 1 even for a bad byte, so the loop always moves on.
    offset += next.length;
  }
  // Equals text.size() when no visit answered false.
  return offset;
}

std::string map_chars(std::string_view text, utf8proc_int32_t (*map)(utf8proc_int32_t)) {
  std::string mapped;
  for (const char32_t c : to_chars(text)) {
    append_char(mapped, static_cast<char32_t>(map(static_cast<utf8proc_int32_t>(c))));
  }
  return mapped;
}

}  // namespace

DecodedChar decode_char(std::string_view text) {
  // Without the cast, a signed char would make bytes from 0x80 up negative and let them pass as
  // ASCII.
  if (static_cast<unsigned char>(text.front()) < 0x80) {
    return {static_cast<char32_t>(text.front()), 1, true};
  }
  utf8proc_int32_t code_point = 0;
  const auto length = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                                       static_cast<utf8proc_ssize_t>(text.size()), &code_point);
  // Only one byte is consumed on an error, so decoding resumes at the very next byte and a damaged
  // sequence can give several U+FFFD.
  if (length <= 0) {
    return {replacement_character, 1, false};
  }
  return {static_cast<char32_t>(code_point), static_cast<size_t>(length), true};
}

// utf8proc writes at most four bytes and gives length 0 for a value above U+10FFFF, in which case
// nothing is appended.
void append_char(std::string& text, char32_t code_point) {
  std::array<utf8proc_uint8_t, 4> bytes{};
  const auto length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(code_point), bytes.data());
  text.append(bytes.begin(), bytes.begin() + length);
}

std::u32string to_chars(std::string_view text) {
  std::u32string chars;
  scan(text, [&](DecodedChar c, size_t) {
    chars += c.code_point;
    return true;
  });
  return chars;
}

bool is_valid_utf8(std::string_view text) {
  // A bad byte stops the scan at its own offset, which is below the size; an empty text counts as
  // valid.
  return scan(text, [](DecodedChar c, size_t) { return c.valid; }) == text.size();
}

std::string repair_utf8(std::string_view text) {
  if (is_valid_utf8(text)) {
    return std::string(text);
  }
  // The identity map is enough, since decoding has already replaced the bad bytes.
  return map_chars(text, [](utf8proc_int32_t c) { return c; });
}

bool is_white_space(char32_t c) {
  // This is Unicode's White_Space set; the zero-width space U+200B is not in it.
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

bool is_control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

bool is_alphanumeric(char32_t code_point) {
  const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(code_point));
  // Relies on the order of utf8proc's categories: the marks lie between the letters and the
  // numbers and are left out.
  return (category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO) ||
         (category >= UTF8PROC_CATEGORY_ND && category <= UTF8PROC_CATEGORY_NO);
}

size_t char_count(std::string_view text) {
  size_t count = 0;
  scan(text, [&](DecodedChar, size_t) {
    ++count;
    return true;
  });
  return count;
}

std::string_view first_chars(std::string_view text, size_t count) {
  // With a count of 4, the fifth visit answers false and its offset becomes the length; a shorter
  // text is kept whole.
  return text.substr(0, scan(text, [&](DecodedChar, size_t) { return count-- > 0; }));
}

std::string_view last_bytes(std::string_view text, size_t max_bytes) {
  text.remove_prefix(text.size() - std::min(text.size(), max_bytes));
  // The cut may fall inside a character: the last 4 bytes of "a🏁b" begin at the flag's second
  // byte, so three bytes are skipped and "b" remains.
  while (!text.empty() && is_continuation(text.front())) {
    text.remove_prefix(1);
  }
  return text;
}

std::string_view trim(std::string_view text) {
  return trim_end(trim_start(text));
}

std::string_view trim_start(std::string_view text) {
  return text.substr(
      scan(text, [](DecodedChar c, size_t) { return is_white_space(c.code_point); }));
}

// Decoding only runs forwards, so the whole text is scanned and `end` remembers where the last
// character that is not white space stops.
std::string_view trim_end(std::string_view text) {
  size_t end = 0;
  scan(text, [&](DecodedChar c, size_t offset) {
    if (!is_white_space(c.code_point)) {
      end = offset + c.length;
    }
    return true;
  });
  return text.substr(0, end);
}

bool is_blank(std::string_view text) {
  return trim_start(text).empty();
}

// Maps one code point to one, so the number of characters stays the same though the number of
// bytes may change.
std::string to_lower(std::string_view text) {
  return map_chars(text, utf8proc_tolower);
}

std::string to_upper(std::string_view text) {
  return map_chars(text, utf8proc_toupper);
}

std::string to_ascii_lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), ascii_lower);
  return lower;
}

// Only A to Z are folded: "É" and "é" stay different.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, {}, ascii_lower, ascii_lower);
}

bool is_ascii_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

bool has_controls(std::string_view text) {
  // Tests code points rather than bytes, because 0x85 is a control as U+0085 but also occurs as a
  // byte inside other characters.
  return std::ranges::any_of(to_chars(text), is_control);
}

std::string without_controls(std::string_view text) {
  std::string kept;
  for (const char32_t c : to_chars(text)) {
    if (!is_control(c)) {
      append_char(kept, c);
    }
  }
  return kept;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  for (size_t end = text.find(separator); end != text.npos; end = text.find(separator)) {
    pieces.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // Pushed even when empty, so the result has at least one piece; split_lines counts on that when
  // it calls back().
  pieces.push_back(text);
  return pieces;
}

std::vector<std::string_view> split_words(std::string_view text) {
  std::vector<std::string_view> words;
  // Trimming before each round means the text starts with a word character, so `end` is above 0
  // and the loop moves on.
  for (text = trim_start(text); !text.empty(); text = trim_start(text)) {
    const size_t end =
        scan(text, [](DecodedChar c, size_t) { return !is_white_space(c.code_point); });
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  return words;
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines = split(text, '\n');
  // Drops the piece after a final "\n", and also makes an empty text give no lines at all.
  if (lines.back().empty()) {
    lines.pop_back();
  }
  for (std::string_view& line : lines) {
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
    }
  }
  return lines;
}

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string replaced;
  // An empty `from` would match at 0 forever, so it leaves the text unchanged. Inserted text is
  // not searched again: replacing "aa" by "a" in "aaaa" gives "aa".
  for (size_t at = text.find(from); at != text.npos && !from.empty(); at = text.find(from)) {
    replaced.append(text.substr(0, at)).append(to);
    text.remove_prefix(at + from.size());
  }
  return replaced.append(text);
}

}  // namespace corvane
