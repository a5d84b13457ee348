/*
 * Reads JSON text by recursive descent with one cursor that moves forward. From run, control goes
 * to value, which picks a reader by the next character; arrays and objects share items and come
 * back to value for what they hold. Build mode keeps the whole tree, while check mode walks the
 * same grammar and drops elements as it goes, for validate and value_ends. scalar_members takes a
 * shorter path, handing the members of a flat object to a visitor without building the object. The
 * first error stops the reading, and run adds its line and column.
 */
#include "base/json/parser.h"

#include <algorithm>
#include <charconv>

#include "base/json/plain_text.h"
#include "base/numbers.h"
#include "base/text.h"

namespace corvane::json {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Whether a well-formed number that no double holds is too small for one, rather than too large.
bool is_below_one(std::string_view number) {
  // Works out the power of ten of the first nonzero digit: 0.001e-400 has its point at 1 and that
  // digit at 4, so 1 - 4 - 400 is below 0, while 1e400 gives 1 - 0 + 400.
  const size_t exponent_at = std::min(number.find_first_of("eE"), number.size());
  const std::string_view digits = number.substr(0, exponent_at);
  const auto point = static_cast<double>(std::min(digits.find('.'), digits.size()));
  const auto leading = static_cast<double>(digits.find_first_of("123456789"));
  if (exponent_at == number.size()) {
    return point < leading;
  }
  const std::string_view exponent = number.substr(exponent_at + 1);
  const double beyond_range = exponent.starts_with('-') ? -infinity : infinity;
  return point - leading + parse_number<double>(exponent).value_or(beyond_range) < 0;
}

// Each step gives false after noting the error, which keeps results off the hot path.
class Parser {
 public:
  enum class Mode { build, check };

  Parser(std::string_view text, Mode mode, std::vector<size_t>* ends = nullptr)
      : text_(text), keep_(mode == Mode::build), ends_(ends) {}

  Result<Value> run() {
    Value root;
    if (value(root, 0) && (!skip_space() || error("trailing characters"))) {
      return root;
    }
    // Includes the character at the cursor, so that columns count from 1. On the first line rfind
    // gives npos, and adding 1 wraps to 0, the start of the text.
    const std::string_view before = text_.substr(0, at_ + 1);
    return fail("{} at line {} column {}", error_, std::ranges::count(before, '\n') + 1,
                before.size() - (before.rfind('\n') + 1));
  }

  // Each member as run() would read it, for an object of scalars alone.
  bool scalar_members(detail::MemberVisitor call, void* visit) {
    // False can come after some members were visited, as when a later one holds an array or text
    // follows the object, so a caller must be ready to drop what it took.
    if (!skip_space() || peek() != '{') {
      return false;
    }
    std::string escaped_name;
    // Views the text or escaped_name, which a later name overwrites, so a visitor must copy what
    // it keeps.
    std::string_view name;
    Value value;
    const bool read = items({'}', "", ""}, [&] {
      if (!member_name(name, escaped_name) || !skip_space() || peek() == '{' || peek() == '[') {
        return false;
      }
      // A text goes into the memory of the text before it.
      if (std::string* const text = value.as_string(); text && peek() == '"') {
        text->clear();
        return string(*text) && call(visit, name, value);
      }
      // Reading null writes nothing into its target, so the value of the member before must be
      // cleared first.
      value = Value();
      return value_here(value, 1) && call(visit, name, value);
    });
    return read && !skip_space();
  }

 private:
  bool error(std::string_view what) {
    error_ = what;
    return false;
  }

  bool at_end() const { return at_ >= text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[at_]; }

  bool accept(char c) {
    const bool found = peek() == c;
    at_ += found ? 1 : 0;
    return found;
  }

  // Whether any text is left.
  bool skip_space() {
    for (char c = peek(); c == ' ' || c == '\n' || c == '\r' || c == '\t'; c = peek()) {
      ++at_;
    }
    return !at_end();
  }

  bool value(Value& out, int depth) {
    if (!ends_) {
      return value_here(out, depth);
    }
    // The slot is taken before nested values are read, so ends stand in the order in which values
    // begin: [1,[2]] gives 7, 2, 6, 5. It is an index because nested values grow the vector and
    // may move its contents.
    const size_t slot = ends_->size();
    ends_->push_back(0);
    const bool read = value_here(out, depth);
    (*ends_)[slot] = at_;
    return read;
  }

  bool value_here(Value& out, int depth) {
    if (!skip_space()) {
      return error("EOF while parsing a value");
    }
    switch (peek()) {
      case 'n':
        return word("null");
      case 't':
        out = true;
        return word("true");
      case 'f':
        out = false;
        return word("false");
      case '"': {
        std::string text;
        const bool read = string(text);
        out = std::move(text);
        return read;
      }
      case '[':
      case '{':
        // The root has depth 0, so max_depth brackets may nest and the next is refused, which
        // bounds the recursion.
        if (depth == max_depth) {
          return error("recursion limit exceeded");
        }
        return peek() == '[' ? array(out, depth + 1) : object(out, depth + 1);
      default:
        return peek() == '-' || is_digit(peek()) ? number(out) : error("expected value");
    }
  }

  bool word(std::string_view expected) {
    for (const char c : expected) {
      if (!accept(c)) {
        return error(at_end() ? "EOF while parsing a value" : "expected ident");
      }
    }
    return true;
  }

  struct Brackets {
    char close;
    std::string_view unfinished;
    std::string_view unexpected;
  };

  template <typename ReadItem>
  bool items(Brackets brackets, ReadItem read_item) {
    ++at_;
    for (bool first = true;; first = false) {
      if (!skip_space()) {
        return error(brackets.unfinished);
      }
      if (accept(brackets.close)) {
        return true;
      }
      if (!first && !accept(',')) {
        return error(brackets.unexpected);
      }
      // At the end of the text this stays quiet and read_item reports the error, so an unfinished
      // [1, fails as a missing value.
      if (skip_space() && peek() == brackets.close) {
        return error("trailing comma");
      }
      if (!read_item()) {
        return false;
      }
    }
  }

  bool array(Value& out, int depth) {
    Array elements;
    const bool read = items({']', "EOF while parsing a list", "expected `,` or `]`"}, [&] {
      // Checking needs no elements, so one place is reused and the list does not grow with the
      // text.
      if (!keep_) {
        elements.clear();
      }
      return value(elements.emplace_back(), depth);
    });
    out = std::move(elements);
    return read;
  }

  bool object(Value& out, int depth) {
    Object members;
    const bool read = items({'}', "EOF while parsing an object", "expected `,` or `}`"}, [&] {
      if (!keep_) {
        members.clear();
      }
      Member& member = members.emplace_back();
      return member_name(member.name) && value(member.value, depth);
    });
    out = std::move(members);
    return read;
  }

  bool member_name(std::string& name) {
    if (peek() != '"') {
      return error(at_end() ? "EOF while parsing a value" : "key must be a string");
    }
    return string(name) && after_name();
  }

  // A name without escapes is viewed where it stands; any other is read into `escaped`.
  bool member_name(std::string_view& name, std::string& escaped) {
    if (peek() == '"') {
      const std::string_view rest = text_.substr(at_ + 1);
      const size_t plain = detail::plain_prefix(rest);
      // The cursor has not moved yet, so when anything but a closing quote ends the run, the
      // slower reader below starts from the opening quote.
      if (plain < rest.size() && rest[plain] == '"') {
        name = rest.substr(0, plain);
        at_ += plain + 2;
        return after_name();
      }
    }
    escaped.clear();
    if (!member_name(escaped)) {
      return false;
    }
    name = escaped;
    return true;
  }

  bool after_name() {
    if (!skip_space()) {
      return error("EOF while parsing an object");
    }
    return accept(':') || error("expected `:`");
  }

  bool digits() {
    if (!is_digit(peek())) {
      return error(at_end() ? "EOF while parsing a value" : "invalid number");
    }
    while (is_digit(peek())) {
      ++at_;
    }
    return true;
  }

  bool number(Value& out) {
    const size_t start = at_;
    accept('-');
    // error gives false, so its negation makes the condition true: 01 is refused because no digit
    // may follow a leading 0.
    if (accept('0') ? is_digit(peek()) && !error("invalid number") : !digits()) {
      return false;
    }
    const size_t integer_end = at_;
    if (accept('.') && !digits()) {
      return false;
    }
    if (accept('e') || accept('E')) {
      at_ += peek() == '+' || peek() == '-' ? 1 : 0;
      if (!digits()) {
        return false;
      }
    }
    const std::string_view text = text_.substr(start, at_ - start);
    // 1.0 and 1e2 have moved past integer_end and become doubles; a whole number too large for 64
    // bits falls through to one.
    return (at_ == integer_end && integer(text, out)) || fraction(text, out);
  }

  // False for what only a double can hold.
  static bool integer(std::string_view text, Value& out) {
    // An integer would lose the sign of -0, so that is left to the double.
    if (const auto number = parse_number<int64_t>(text); number && text != "-0") {
      out = *number;
      return true;
    }
    if (const auto number = parse_number<uint64_t>(text)) {
      out = *number;
      return true;
    }
    return false;
  }

  bool fraction(std::string_view text, Value& out) {
    if (const auto number = parse_number<double>(text)) {
      out = *number;
      return true;
    }
    // Kept for numbers too small for a double: -1e-400 reads as -0.0, while 1e400 is an error.
    out = text.starts_with('-') ? -0.0 : 0.0;
    return is_below_one(text) || error("number out of range");
  }

  bool string(std::string& out) {
    // Text is appended to out without clearing it, so callers pass an empty one. Each turn copies
    // a plain run in one piece, then deals with the character that ended it.
    ++at_;
    while (true) {
      const size_t plain = detail::plain_prefix(text_.substr(at_));
      out.append(text_.data() + at_, plain);
      at_ += plain;
      if (at_end()) {
        return error("EOF while parsing a string");
      }
      if (accept('"')) {
        return true;
      }
      if (!(accept('\\') ? escape(out) : multibyte(out))) {
        return false;
      }
    }
  }

  bool multibyte(std::string& out) {
    const DecodedChar next = decode_char(text_.substr(at_));
    if (next.code_point < 0x20) {
      return error("control character (\\u0000-\\u001F) found while parsing a string");
    }
    if (!next.valid) {
      return error("invalid unicode code point");
    }
    out.append(text_.substr(at_, next.length));
    at_ += next.length;
    return true;
  }

  bool escape(std::string& out) {
    constexpr std::string_view letters = "\"\\/bfnrt";
    constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
    if (accept('u')) {
      return unicode_escape(out);
    }
    // The two texts run in parallel: n is at 5 in letters and the newline at 5 in meanings. At the
    // end of the text peek gives a NUL, which letters does not hold.
    const size_t index = letters.find(peek());
    if (index == std::string_view::npos) {
      return error(at_end() ? "EOF while parsing a string" : "invalid escape");
    }
    out += meanings[index];
    ++at_;
    return true;
  }

  // Half a surrogate pair, which JavaScript writes when it cuts a text, becomes U+FFFD.
  bool unicode_escape(std::string& out) {
    const auto unit = code_unit(at_);
    if (!unit) {
      return error("invalid escape");
    }
    at_ += 4;
    char32_t code_point = *unit;
    if (*unit >= 0xD800 && *unit <= 0xDFFF) {
      const auto low = text_.substr(at_).starts_with("\\u") ? code_unit(at_ + 2) : std::nullopt;
      // A high half needs a low half right after it: D83D and DE00 give 0x10000 + (0x3D << 10) +
      // 0x200 = 0x1F600. Otherwise the second escape stays unread, and the next turn of string
      // takes it by itself.
      const bool paired = *unit < 0xDC00 && low && *low >= 0xDC00 && *low <= 0xDFFF;
      code_point = replacement_character;
      if (paired) {
        code_point = 0x10000 + ((*unit - 0xD800) << 10) + (*low - 0xDC00);
        at_ += 6;
      }
    }
    append_char(out, code_point);
    return true;
  }

  std::optional<uint16_t> code_unit(size_t at) const {
    const std::string_view hex = text_.substr(at, 4);
    uint16_t unit = 0;
    const char* const end = std::from_chars(hex.data(), hex.data() + hex.size(), unit, 16).ptr;
    // from_chars stops at the first character that is no hex digit, so fewer than four digits give
    // nothing.
    return end - hex.data() == 4 ? std::optional(unit) : std::nullopt;
  }

  std::string_view text_;
  bool keep_;
  std::vector<size_t>* ends_;
  size_t at_ = 0;
  std::string_view error_;
};

}  // namespace

Result<Value> parse(std::string_view text) {
  return Parser(text, Parser::Mode::build).run();
}

bool detail::walk_scalar_members(std::string_view text, MemberVisitor call, void* visit) {
  return Parser(text, Parser::Mode::build).scalar_members(call, visit);
}

Status validate(std::string_view text) {
  TRY(Parser(text, Parser::Mode::check).run());
  return {};
}

std::vector<size_t> value_ends(std::string_view text) {
  std::vector<size_t> ends;
  // The outcome is dropped: text that fails still gives the ends of the values begun so far, with
  // unfinished ones ending where reading stopped.
  std::ignore = Parser(text, Parser::Mode::check, &ends).run();
  return ends;
}

}  // namespace corvane::json
