#include "base/json/member_order.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "base/json/parser.h"

namespace corvane::json {
namespace {

// The bytes that end a run of `text`.
constexpr std::array<bool, 256> stops_at(std::string_view text) {
  std::array<bool, 256> table{};
  for (const char c : text) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}

constexpr std::array<bool, 256> scalar_ends = stops_at(",]} \n\r\t");

// One pass over the text, which is copied in pieces between the objects whose members are out of
// order; each of those is written anew from its members' places in the text.
class MemberSorter {
 public:
  explicit MemberSorter(const std::string& text) : text_(text) { out_.reserve(text.size()); }

  std::string run() && {
    value();
    copy_to(text_.size());
    return std::move(out_);
  }

 private:
  // Where a member lies in the text, and its name.
  struct Member {
    std::string_view raw;  // as written, without the quotes
    std::string decoded;   // when escapes make the name differ from what was written
    bool escaped = false;
    size_t begin = 0;        // of its name, in the text
    size_t value_begin = 0;  // after the colon
    size_t end = 0;

    std::string_view name() const { return escaped ? std::string_view(decoded) : raw; }
  };

  // Copies the text up to `to`, and tells how long the copy is.
  size_t copy_to(size_t to) {
    out_.append(text_.substr(copied_, to - copied_));
    copied_ = to;
    return out_.size();
  }

  void skip_space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  char peek() const { return at_ < text_.size() ? text_[at_] : '\0'; }

  void value() {
    skip_space();
    switch (peek()) {
      case '{':
        return object();
      case '[':
        return array();
      case '"':
        string_token();
        return;
      default:
        skip_scalar();
    }
  }

  // The cursor is kept in a local, which the compiler need not write back at every character.
  void skip_until(const std::array<bool, 256>& stops) {
    const char* const data = text_.data();
    const size_t size = text_.size();
    size_t at = at_;
    while (at < size && !stops[static_cast<unsigned char>(data[at])]) {
      ++at;
    }
    at_ = at;
  }

  void skip_scalar() { skip_until(scalar_ends); }

  void array() {
    ++at_;
    while (true) {
      // The text ends in a NUL, and strcspn looks at many bytes at once.
      at_ += std::strcspn(text_.data() + at_, "\"[]{}");
      switch (peek()) {
        case '\0':
          if (at_ >= text_.size()) {
            return;
          }
          ++at_;
          break;
        case '"':
          string_token();
          break;
        case '{':
          object();
          break;
        case '[':
          array();
          break;
        default:
          at_ = std::min(at_ + 1, text_.size());
          return;
      }
    }
  }

  // Steps into a bracket or past a comma; false, past the closing bracket, when no item follows.
  bool next_item(char close, bool first) {
    at_ += first ? 1 : 0;
    skip_space();
    if (!first && peek() == ',') {
      ++at_;
      skip_space();
    }
    if (at_ >= text_.size() || text_[at_] == close) {
      ++at_;
      return false;
    }
    return true;
  }

  // A string as written, quotes and escapes included.
  std::string_view string_token() {
    const size_t begin = at_++;
    while (at_ < text_.size() && text_[at_] != '"') {
      at_ += text_[at_] == '\\' ? 2 : 1;
    }
    at_ = std::min(at_ + 1, text_.size());
    return text_.substr(begin, at_ - begin);
  }

  void object() {
    const size_t start = at_;
    const size_t out_at_start = out_.size();
    const size_t copied_at_start = copied_;
    const size_t rewrites_at_start = rewrites_;
    const size_t first_member = members_.size();
    bool in_order = true;
    for (bool first = true; next_item('}', first); first = false) {
      Member member;
      member.begin = at_;
      name(string_token(), member);
      in_order = in_order && (first || members_.back().name() <= member.name());
      skip_space();
      ++at_;  // the colon
      skip_space();
      member.value_begin = at_;
      value();
      member.end = at_;
      members_.push_back(std::move(member));
    }
    if (!in_order) {
      put_in_order(start, std::span(members_).subspan(first_member),
                   rewrites_ == rewrites_at_start
                       ? std::nullopt
                       : std::optional(std::pair(out_at_start, copied_at_start)));
    }
    members_.resize(first_member);
  }

  // Writes the object that begins at `start` with its members sorted by name, straight from the
  // text. When something inside it was put in order already, `undo` tells how far `out_` and the
  // copy had come before the object, and each member's value is put in order on its own.
  void put_in_order(size_t start, std::span<Member> members,
                    std::optional<std::pair<size_t, size_t>> undo) {
    std::ranges::stable_sort(members, {}, &Member::name);
    if (undo) {
      out_.resize(undo->first);
      copied_ = undo->second;
    }
    copy_to(start);
    out_ += '{';
    for (const Member& member : members) {
      if (&member != members.data()) {
        out_ += ',';
      }
      if (undo) {
        out_.append(text_.substr(member.begin, member.value_begin - member.begin));
        const std::string value(text_.substr(member.value_begin, member.end - member.value_begin));
        out_.append(MemberSorter(value).run());
      } else {
        out_.append(text_.substr(member.begin, member.end - member.begin));
      }
    }
    out_ += '}';
    copied_ = at_;
    ++rewrites_;
  }

  static void name(std::string_view token, Member& member) {
    member.raw = token.substr(1, token.size() >= 2 ? token.size() - 2 : 0);
    member.escaped = member.raw.find('\\') != std::string_view::npos;
    if (member.escaped) {
      const auto parsed = parse(token);
      const std::string* const text = parsed ? parsed->as_string() : nullptr;
      member.decoded = text ? *text : std::string(member.raw);
    }
  }

  std::string_view text_;
  size_t at_ = 0;
  size_t copied_ = 0;
  std::string out_;
  // The members of the objects being copied, innermost last.
  std::vector<Member> members_;
  // How many objects have been put in order.
  size_t rewrites_ = 0;
};

}  // namespace

std::string with_sorted_members(const std::string& text) {
  return MemberSorter(text).run();
}

}  // namespace corvane::json
