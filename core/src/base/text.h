#pragma once

#include <string>
#include <string_view>
#include <vector>

// UTF-8 text, without a locale. A "character" is a code point; each byte that is not valid UTF-8
// counts as one U+FFFD. Returned views point into the argument.
namespace corvane {

inline constexpr char32_t replacement_character = 0xFFFD;

struct DecodedChar {
  char32_t code_point;
  size_t length;
  bool valid;
};

// The first character of a text that is not empty.
DecodedChar decode_char(std::string_view text);
void append_char(std::string& text, char32_t code_point);
std::u32string to_chars(std::string_view text);

bool is_valid_utf8(std::string_view text);
std::string repair_utf8(std::string_view text);

bool is_white_space(char32_t code_point);
// Below U+0020, or from U+007F to U+009F.
bool is_control(char32_t code_point);
// A letter or a number of any script.
bool is_alphanumeric(char32_t code_point);

size_t char_count(std::string_view text);
std::string_view first_chars(std::string_view text, size_t count);
// The end of a text, at most `max_bytes` long and beginning at a whole character.
std::string_view last_bytes(std::string_view text, size_t max_bytes);

std::string_view trim(std::string_view text);
std::string_view trim_start(std::string_view text);
std::string_view trim_end(std::string_view text);
// Empty, or nothing but white space.
bool is_blank(std::string_view text);

std::string to_lower(std::string_view text);
std::string to_upper(std::string_view text);
std::string to_ascii_lower(std::string_view text);
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);
// Not empty, and nothing but 0 to 9.
bool is_ascii_digits(std::string_view text);
bool has_controls(std::string_view text);
std::string without_controls(std::string_view text);

// Keeps empty pieces: "a,,b" gives three.
std::vector<std::string_view> split(std::string_view text, char separator);
// The pieces between runs of white space; none is empty.
std::vector<std::string_view> split_words(std::string_view text);
// Lines end with "\n" or "\r\n"; a last line ending adds no empty line.
std::vector<std::string_view> split_lines(std::string_view text);
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

template <typename Texts>
std::string join(const Texts& texts, std::string_view separator) {
  std::string joined;
  std::string_view before;
  for (const auto& text : texts) {
    joined.append(before).append(text);
    before = separator;
  }
  return joined;
}

}  // namespace corvane
