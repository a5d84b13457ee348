#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/value.h"

namespace corvane::json {

class Writer;

// Defined in "base/json.h".
template <typename T>
void write_to(Writer& writer, const T& value);

// Writes JSON straight into a text, without a tree. The caller keeps the brackets balanced.
// The output is always valid: non-finite numbers become null and invalid UTF-8 becomes U+FFFD.
class Writer {
 public:
  // Indented text has two spaces a level.
  enum class Layout { compact, indented };

  explicit Writer(Layout layout = Layout::compact) : indented_(layout == Layout::indented) {}

  // From here on a float is written as the double it widens to, for readers that must see the
  // value that was kept rather than the shortest digits that give it back.
  void widen_floats() { widen_floats_ = true; }

  // From here on a record's members are written in ascending byte order of their names, as a
  // reply wants them, and the writer notes whether every object it writes has its members in that
  // order. Call it before writing anything.
  void write_records_by_name();
  bool writes_records_by_name() const { return by_name_; }
  // Whether every object written so far has its members in ascending byte order of their names,
  // so that json::with_sorted_members() would leave the text as it is. Only a writer that writes
  // records by name keeps count; for any other this is false. A name that is written with escapes,
  // and raw text not known to be in order, make it false.
  bool members_sorted() const { return by_name_ && members_sorted_; }

  void begin_object();
  // The object of a record, closed by end_object(). Written by name, a record's members come in
  // order of their names by construction, so the writer takes their order on trust.
  void begin_record();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view name);
  // A key of ASCII characters that need no escape, given as a compact writer writes it: with its
  // quotes and the colon ("lap":). A record's members are written so.
  void written_key(std::string_view key);

  // Anything that json::write() takes.
  template <typename T>
  void value(const T& item) {
    write_to(*this, item);
  }

  template <typename T>
  void member(std::string_view name, const T& item) {
    key(name);
    value(item);
  }

  void null();
  void boolean(bool flag);
  void integer(int64_t number);
  void integer(uint64_t number);
  // The shortest digits that read back to the same double or float; whole numbers end in ".0".
  void number(double number);
  void number(float number);
  void string(std::string_view text);
  void tree(const Value& root);
  // One value that is JSON already; `members_sorted` as members_sorted() tells of it.
  void raw(std::string_view json, bool members_sorted = false);

  // Room for a text of `bytes`, for a caller that foresees how long its text grows.
  void reserve(size_t bytes) { text_.reserve(bytes); }
  std::string take() {
    text_.resize(std::exchange(length_, 0));
    return std::move(text_);
  }

 private:
  // Where a key lies in the text, without its quotes.
  struct Span {
    static constexpr size_t none = SIZE_MAX;  // no key yet
    size_t begin = none;
    size_t size = 0;
  };

  // What has been written, and a way past it.
  std::string_view written() const { return {text_.data(), length_}; }
  // The text's memory past what has been written, at least `bytes` of it.
  char* room(size_t bytes) {
    if (text_.size() - length_ < bytes) {
      grow(bytes);
    }
    return text_.data() + length_;
  }
  void grow(size_t bytes);
  void put(char c) {
    *room(1) = c;
    ++length_;
  }
  void put(std::string_view bytes);
  template <typename Number>
  void put_number(Number number);

  void begin_item();
  void append_string(std::string_view text);
  void token(std::string_view text);
  // Names are compared as with_sorted_members() compares them: by their bytes as written, which
  // only an escape makes differ from the name itself, and a key written with one is taken for out
  // of order before it is noted.
  void note_key(Span key);
  void open(char bracket, bool keys_in_order = false);
  void close(char bracket);
  void new_line();

  // Its first `length_` bytes are the text; the rest is room to write in.
  std::string text_;
  size_t length_ = 0;
  bool indented_;
  bool widen_floats_ = false;
  size_t depth_ = 0;
  bool needs_comma_ = false;
  bool after_key_ = false;

  bool by_name_ = false;
  // What is known of an open object or array while writing records by name.
  struct Open {
    Span last_key;
    bool keys_in_order = false;  // Known in order without comparing them.
  };

  // Kept only while writing records by name: whether all keys so far came in order, and what is
  // known of each open object or array.
  bool members_sorted_ = true;
  std::vector<Open> open_;
};

// The steps that every member takes, where the compiler can fold them into the member's writing.

// Short pieces are copied in two overlapping moves of a fixed size, which need no call.
inline void Writer::put(std::string_view bytes) {
  char* const out = room(bytes.size());
  const size_t size = bytes.size();
  const char* const in = bytes.data();
  if (size >= 8 && size <= 16) {
    std::memcpy(out, in, 8);
    std::memcpy(out + size - 8, in + size - 8, 8);
  } else if (size >= 4 && size < 8) {
    std::memcpy(out, in, 4);
    std::memcpy(out + size - 4, in + size - 4, 4);
  } else if (size > 16) {
    std::memcpy(out, in, size);
  } else {
    for (size_t i = 0; i < size; ++i) {
      out[i] = in[i];
    }
  }
  length_ += size;
}

inline void Writer::written_key(std::string_view key) {
  begin_item();
  const size_t quote = length_;
  put(key);
  if (by_name_) {
    note_key({quote + 1, key.size() - 3});
  }
  if (indented_) {
    put(' ');
  }
  after_key_ = true;
}

inline void Writer::string(std::string_view text) {
  begin_item();
  append_string(text);
}

inline void Writer::begin_item() {
  if (!std::exchange(after_key_, false)) {
    if (needs_comma_) {
      put(',');
    }
    if (indented_ && depth_ > 0) {
      new_line();
    }
  }
  needs_comma_ = true;
}

inline void Writer::note_key(Span key) {
  Open& object = open_.back();
  const Span last = std::exchange(object.last_key, key);
  if (object.keys_in_order || last.begin == Span::none) {
    return;
  }
  const std::string_view text = written();
  if (text.substr(key.begin, key.size) < text.substr(last.begin, last.size)) {
    members_sorted_ = false;
  }
}

}  // namespace corvane::json
