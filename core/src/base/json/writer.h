#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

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

  void begin_object();
  void end_object();
  void begin_array();
  void end_array();
  void key(std::string_view name);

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
  // One value that is JSON already.
  void raw(std::string_view json);

  std::string take() { return std::move(text_); }

 private:
  void begin_item();
  void open(char bracket);
  void close(char bracket);
  void new_line();

  std::string text_;
  bool indented_;
  bool widen_floats_ = false;
  size_t depth_ = 0;
  bool needs_comma_ = false;
  bool after_key_ = false;
};

}  // namespace corvane::json
