#include "base/json/writer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/compile.h>

#include "base/overloaded.h"
#include "base/text.h"

namespace corvane::json {
namespace {

template <typename Number>
void append_number(std::string& out, Number number) {
  std::array<char, 32> digits;
  char* end = fmt::format_to(digits.data(), FMT_COMPILE("{}"), number);
  if (std::is_floating_point_v<Number> &&
      std::none_of(digits.data(), end, [](char c) { return c == '.' || c == 'e'; })) {
    end = std::copy_n(".0", 2, end);
  }
  out.append(digits.data(), static_cast<size_t>(end - digits.data()));
}

constexpr std::array<bool, 256> care_table = [] {
  std::array<bool, 256> table{};
  for (size_t byte = 0; byte < table.size(); ++byte) {
    table[byte] = byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\';
  }
  return table;
}();

bool needs_care(char c) {
  return care_table[static_cast<unsigned char>(c)];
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
  const size_t quote = text_.size();
  append_string(name);
  if (by_name_) {
    const Span written{quote + 1, text_.size() - quote - 2};
    if (std::string_view(text_).substr(written.begin, written.size).find('\\') !=
        std::string_view::npos) {
      members_sorted_ = false;
    }
    note_key(written);
  }
  text_ += indented_ ? ": " : ":";
  after_key_ = true;
}

void Writer::written_key(std::string_view key) {
  begin_item();
  const size_t quote = text_.size();
  text_.append(key);
  if (by_name_) {
    note_key({quote + 1, key.size() - 3});
  }
  if (indented_) {
    text_ += ' ';
  }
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
  append_number(text_, number);
}

void Writer::integer(uint64_t number) {
  begin_item();
  append_number(text_, number);
}

void Writer::number(double number) {
  if (!std::isfinite(number)) {
    return null();
  }
  begin_item();
  append_number(text_, number);
}

void Writer::number(float number) {
  if (widen_floats_) {
    return this->number(static_cast<double>(number));
  }
  if (!std::isfinite(number)) {
    return null();
  }
  begin_item();
  append_number(text_, number);
}

void Writer::string(std::string_view text) {
  begin_item();
  append_string(text);
}

void Writer::append_string(std::string_view text) {
  text_ += '"';
  while (!text.empty()) {
    const auto plain = static_cast<size_t>(std::ranges::find_if(text, needs_care) - text.begin());
    text_.append(text.substr(0, plain));
    text.remove_prefix(plain);
    if (!text.empty()) {
      const DecodedChar next = decode_char(text);
      append_escaped(text_, next.code_point);
      text.remove_prefix(next.length);
    }
  }
  text_ += '"';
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
  text_.append(text);
}

void Writer::note_key(Span key) {
  Open& object = open_.back();
  const Span last = std::exchange(object.last_key, key);
  if (object.keys_in_order || last.begin == Span::none) {
    return;
  }
  const std::string_view text(text_);
  if (text.substr(key.begin, key.size) < text.substr(last.begin, last.size)) {
    members_sorted_ = false;
  }
}

void Writer::begin_item() {
  if (!std::exchange(after_key_, false)) {
    if (needs_comma_) {
      text_ += ',';
    }
    if (indented_ && depth_ > 0) {
      new_line();
    }
  }
  needs_comma_ = true;
}

void Writer::open(char bracket, bool keys_in_order) {
  begin_item();
  text_ += bracket;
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
  text_ += bracket;
  needs_comma_ = true;
}

void Writer::new_line() {
  text_ += '\n';
  text_.append(2 * depth_, ' ');
}

}  // namespace corvane::json
