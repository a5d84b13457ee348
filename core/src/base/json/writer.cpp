#include "base/json/writer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/compile.h>

#include "base/json/plain_text.h"
#include "base/overloaded.h"
#include "base/text.h"

namespace corvane::json {
namespace {

// The longest number written, with ".0" after a whole double: "-1.7976931348623157e+308".
constexpr size_t max_number_length = 32;

// Writes the number at `out`, which has room for the longest, and gives where it ends.
template <typename Number>
char* write_number(char* out, Number number) {
  char* end = fmt::format_to(out, FMT_COMPILE("{}"), number);
  if (std::is_floating_point_v<Number> &&
      std::none_of(out, end, [](char c) { return c == '.' || c == 'e'; })) {
    end = std::copy_n(".0", 2, end);
  }
  return end;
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
  // Reserved memory is taken whole; past it the text doubles.
  text_.resize(std::max({length_ + bytes, text_.capacity(), 2 * text_.size()}));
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
