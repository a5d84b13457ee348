#include "base/json/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdlib>
#include <cstring>

#include <fmt/format.h>

#include "base/json/plain_text.h"
#include "base/overloaded.h"
#include "base/text.h"

namespace corvane::json {
namespace {

// The longest number written, with ".0" after a whole double: "-1.7976931348623157e+308".
constexpr size_t max_number_length = 32;
// How much room the text is given at a time within the memory it has.
constexpr size_t room_window = size_t{64} * 1024;
// The most digits of a number's shortest form, and some to spare: 17 for a double.
constexpr size_t max_digits = 20;

// The two digits of each number below 100.
constexpr auto digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

void write_pair(char* out, uint32_t below_100) {
  std::memcpy(out, &digit_pairs[2 * below_100], 2);
}

// The eight digits of a number below 10^8, zeros in front included, in two halves that do not
// wait for each other.
void write_eight(char* out, uint32_t below_10e8) {
  const uint32_t high = below_10e8 / 10'000;
  const uint32_t low = below_10e8 % 10'000;
  write_pair(out, high / 100);
  write_pair(out + 2, high % 100);
  write_pair(out + 4, low / 100);
  write_pair(out + 6, low % 100);
}

int digit_count(uint64_t number) {
  static constexpr auto powers = [] {
    std::array<uint64_t, 20> all{};
    uint64_t power = 1;
    for (uint64_t& each : all) {
      each = power;
      power *= 10;
    }
    return all;
  }();
  // As many digits as the number, and 0 has one too.
  const uint64_t odd = number | 1;
  // 1233 / 4096 is just above log10(2), so this is the power of ten below or the one above.
  const auto guess = static_cast<size_t>((std::bit_width(odd) * 1233) >> 12);
  return static_cast<int>(guess) + 1 - (odd < powers[guess] ? 1 : 0);
}

// The digits of a significand, of which a double has at most 17: a significand's are many, and
// writing them eight at a time takes a third of the divisions that writing them two at a time
// does. Gives how many there are.
int write_significand(char* out, uint64_t significand) {
  const int count = digit_count(significand);
  char* end = out + count;
  while (significand >= 100'000'000) {
    end -= 8;
    write_eight(end, static_cast<uint32_t>(significand % 100'000'000));
    significand /= 100'000'000;
  }
  auto rest = static_cast<uint32_t>(significand);
  while (rest >= 100) {
    end -= 2;
    write_pair(end, rest % 100);
    rest /= 100;
  }
  if (rest >= 10) {
    write_pair(end - 2, rest);
  } else {
    end[-1] = static_cast<char>('0' + rest);
  }
  return count;
}

// Moves the digits at `from` to `to`, which may overlap them, in one move of a fixed size that
// needs no call; both lie within the room of the longest number.
void move_digits(char* to, const char* from) {
  std::array<char, max_digits> digits;
  std::memcpy(digits.data(), from, max_digits);
  std::memcpy(to, digits.data(), max_digits);
}

// The shortest digits that read back to `number`, which is finite, laid out as fmt's "{}" lays them
// out, and with ".0" after a whole number in fixed notation: 1.5, 100.0, 0.0001, 1e-05, 1e+16.
// The digits come from fmt's own shortest conversion; its general formatting around them, which
// weighs specifications, locales and padding for every number, cost a frame more than the digits.
// Past the number's end it writes over the rest of the room of the longest.
template <std::floating_point Float>
char* write_shortest(char* out, Float number) {
  if (std::signbit(number)) {
    *out++ = '-';
    number = -number;
  }
  const auto decimal = fmt::detail::dragonbox::to_decimal(number);
  // One place to the right, for a point after the first digit.
  char* const digits = out + 1;
  const int count = write_significand(digits, decimal.significand);
  // The digits stand for 0.d1d2d3... times ten to the power `point`.
  const int point = decimal.exponent + count;
  const int exponent = point - 1;
  if (exponent < -4 || exponent >= 16) {
    out[0] = digits[0];
    out[1] = '.';
    out += count == 1 ? 1 : count + 1;
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) {
      *out++ = '0';
    }
    return std::to_chars(out, out + 3, magnitude).ptr;
  }
  if (point <= 0) {
    move_digits(out + 2 - point, digits);
    out[0] = '0';
    out[1] = '.';
    std::fill_n(out + 2, -point, '0');
    return out + 2 - point + count;
  }
  if (decimal.exponent < 0) {
    // The whole part moves before the point; the fraction stands where it is.
    for (int i = 0; i < point; ++i) {
      out[i] = digits[i];
    }
    out[point] = '.';
    return out + count + 1;
  }
  move_digits(out, digits);
  out = std::fill_n(out + count, decimal.exponent, '0');
  out[0] = '.';
  out[1] = '0';
  return out + 2;
}

// Writes the number at `out`, which has room for the longest, and gives where it ends.
template <typename Number>
char* write_number(char* out, Number number) {
  if constexpr (std::is_floating_point_v<Number>) {
    return write_shortest(out, number);
  } else {
    return std::to_chars(out, out + max_number_length, number).ptr;
  }
}

void append_escaped(std::string& out, char32_t c) {
  constexpr std::u32string_view meanings = U"\"\\\b\f\n\r\t";
  constexpr std::string_view letters = "\"\\bfnrt";
  if (const size_t index = meanings.find(c); index != std::u32string_view::npos) {
    out += '\\';
    out += letters[index];
  } else if (c < 0x20) {
    out += fmt::format("\\u{:04x}", static_cast<unsigned>(c));
  } else {
    append_char(out, c);
  }
}

}  // namespace

void Writer::begin_object() {
  open('{');
}

void Writer::begin_record() {
  open('{', by_name_);
}

void Writer::end_object() {
  close('}');
}

void Writer::begin_array() {
  open('[');
}

void Writer::end_array() {
  close(']');
}

void Writer::write_records_by_name() {
  by_name_ = true;
}

void Writer::key(std::string_view name) {
  begin_item();
  const size_t quote = length_;
  append_string(name);
  if (by_name_) {
    const Span span{quote + 1, length_ - quote - 2};
    if (written().substr(span.begin, span.size).find('\\') != std::string_view::npos) {
      members_sorted_ = false;
    }
    note_key(span);
  }
  put(indented_ ? ": " : ":");
  after_key_ = true;
}

void Writer::null() {
  token("null");
}

void Writer::boolean(bool flag) {
  token(flag ? "true" : "false");
}

void Writer::integer(int64_t number) {
  begin_item();
  put_number(number);
}

void Writer::integer(uint64_t number) {
  begin_item();
  put_number(number);
}

void Writer::number(double number) {
  if (!std::isfinite(number)) {
    return null();
  }
  begin_item();
  put_number(number);
}

void Writer::number(float number) {
  if (widen_floats_) {
    return this->number(static_cast<double>(number));
  }
  if (!std::isfinite(number)) {
    return null();
  }
  begin_item();
  put_number(number);
}

void Writer::append_string(std::string_view text) {
  put('"');
  while (!text.empty()) {
    const size_t plain = detail::plain_prefix(text);
    put(text.substr(0, plain));
    text.remove_prefix(plain);
    if (!text.empty()) {
      const DecodedChar next = decode_char(text);
      std::string escaped;
      append_escaped(escaped, next.code_point);
      put(escaped);
      text.remove_prefix(next.length);
    }
  }
  put('"');
}

void Writer::tree(const Value& root) {
  std::visit(Overloaded{
                 [&](std::nullptr_t) { null(); },
                 [&](bool flag) { boolean(flag); },
                 [&](int64_t held) { integer(held); },
                 [&](uint64_t held) { integer(held); },
                 [&](double held) { number(held); },
                 [&](const std::string& text) { string(text); },
                 [&](const Array& items) {
                   begin_array();
                   for (const Value& item : items) {
                     tree(item);
                   }
                   end_array();
                 },
                 [&](const Object& members) {
                   begin_object();
                   for (const auto& [name, item] : members) {
                     key(name);
                     tree(item);
                   }
                   end_object();
                 },
             },
             root.storage());
}

void Writer::raw(std::string_view json, bool members_sorted) {
  token(json);
  members_sorted_ = members_sorted_ && members_sorted;
}

void Writer::token(std::string_view text) {
  begin_item();
  put(text);
}

void Writer::grow(size_t bytes) {
  const size_t needed = length_ + bytes;
  if (needed > text_.capacity()) {
    // Past the reserved memory the text's memory doubles.
    text_.reserve(std::max(needed, 2 * text_.capacity()));
  }
  // The room is cleared a window at a time, just before it is written, while it is in the cache:
  // all of a reservation of many megabytes at once would be one more pass over the memory.
  text_.resize(std::min(text_.capacity(), std::max(needed, text_.size() + room_window)));
}

template <typename Number>
void Writer::put_number(Number number) {
  length_ = static_cast<size_t>(write_number(room(max_number_length), number) - text_.data());
}

void Writer::open(char bracket, bool keys_in_order) {
  begin_item();
  put(bracket);
  ++depth_;
  needs_comma_ = false;
  if (by_name_) {
    open_.push_back({.keys_in_order = keys_in_order});
  }
}

void Writer::close(char bracket) {
  --depth_;
  if (by_name_) {
    open_.pop_back();
  }
  if (indented_ && needs_comma_) {
    new_line();
  }
  put(bracket);
  needs_comma_ = true;
}

void Writer::new_line() {
  const size_t indent = 2 * depth_;
  char* const out = room(1 + indent);
  out[0] = '\n';
  std::fill_n(out + 1, indent, ' ');
  length_ += 1 + indent;
}

}  // namespace corvane::json
