#include "base/json/member_order.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <deque>
#include <numeric>
#include <span>
#include <string>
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

// One pass over the text finds the objects whose members are out of order and notes, for each,
// where its members lie in order of their names. A second writes the text, copying it in pieces
// between those objects and each of them from its members' places, so that nothing is sorted or
// copied twice however deeply such objects nest.
class MemberSorter {
 public:
  explicit MemberSorter(const std::string& text) : text_(text) {}

  std::string run() && {
    value();
    std::string out;
    out.reserve(text_.size());
    write_span(out, 0, text_.size(), top_level_);
    return out;
  }

 private:
  // Where a member lies in the text, and its name.
  struct Member {
    std::string_view name;  // as written without the quotes, or as decoded when it has escapes
    size_t begin = 0;       // of its name, in the text
    size_t end = 0;
    // The rewritten objects within it, as a range of `children_`.
    size_t first_child = 0;
    size_t child_count = 0;
  };

  struct Span {
    size_t begin = 0;
    size_t end = 0;
  };

  // An object that is written anew from its members, sorted: a range of `spans_`, or of `kept_`
  // when other rewrites lie within it.
  struct Rewrite {
    size_t begin = 0;
    size_t end = 0;
    bool holds_rewrites = false;
    size_t first = 0;
    size_t size = 0;
  };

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
    const size_t first_member = members_.size();
    // The rewritten objects found inside this one, until an enclosing rewrite adopts them.
    const size_t first_inner = top_level_.size();
    bool in_order = true;
    for (bool first = true; next_item('}', first); first = false) {
      Member member;
      member.begin = at_;
      name(string_token(), member);
      in_order = in_order && (first || members_.back().name <= member.name);
      skip_space();
      ++at_;  // the colon
      skip_space();
      value();
      member.end = at_;
      members_.push_back(member);
    }
    if (!in_order) {
      keep_in_order(start, std::span(members_).subspan(first_member), first_inner);
    }
    members_.resize(first_member);
  }

  // Notes the object that begins at `start` as one to write with its members sorted by name. The
  // rewrites found inside it so far become its own, each given to the member that holds it.
  void keep_in_order(size_t start, std::span<Member> members, size_t first_inner) {
    if (top_level_.size() == first_inner) {
      keep_spans(start, members);
      return;
    }
    size_t inner = first_inner;
    for (Member& member : members) {
      member.first_child = children_.size();
      while (inner < top_level_.size() && rewrites_[top_level_[inner]].begin < member.end) {
        children_.push_back(top_level_[inner++]);
      }
      member.child_count = children_.size() - member.first_child;
    }
    top_level_.resize(first_inner);
    std::ranges::stable_sort(members, {}, &Member::name);
    rewrites_.push_back({start, at_, true, kept_.size(), members.size()});
    kept_.insert(kept_.end(), members.begin(), members.end());
    top_level_.push_back(rewrites_.size() - 1);
  }

  // An object with nothing to put in order inside it. Records of one shape follow each other in
  // long lists, so the order found for one serves the next whose names are the same.
  void keep_spans(size_t start, std::span<const Member> members) {
    if (!std::ranges::equal(members, shape_, {}, &Member::name)) {
      shape_.clear();
      for (const Member& member : members) {
        shape_.push_back(member.name);
      }
      shape_order_.resize(members.size());
      std::iota(shape_order_.begin(), shape_order_.end(), size_t{0});
      std::ranges::stable_sort(shape_order_, {}, [&](size_t index) { return shape_[index]; });
    }
    rewrites_.push_back({start, at_, false, spans_.size(), members.size()});
    for (const size_t index : shape_order_) {
      spans_.push_back({members[index].begin, members[index].end});
    }
    top_level_.push_back(rewrites_.size() - 1);
  }

  // Writes the text from `begin` to `end`, and in place of each of `inner` (in the order of the
  // text, all within the span) its object with the members in order.
  void write_span(std::string& out, size_t begin, size_t end, std::span<const size_t> inner) const {
    for (const size_t index : inner) {
      const Rewrite& rewrite = rewrites_[index];
      out.append(text_.substr(begin, rewrite.begin - begin));
      write_rewrite(out, rewrite);
      begin = rewrite.end;
    }
    out.append(text_.substr(begin, end - begin));
  }

  void write_rewrite(std::string& out, const Rewrite& rewrite) const {
    out += '{';
    if (rewrite.holds_rewrites) {
      const auto members = std::span(kept_).subspan(rewrite.first, rewrite.size);
      for (const Member& member : members) {
        if (&member != members.data()) {
          out += ',';
        }
        write_span(out, member.begin, member.end,
                   std::span(children_).subspan(member.first_child, member.child_count));
      }
    } else {
      const auto members = std::span(spans_).subspan(rewrite.first, rewrite.size);
      for (const Span& member : members) {
        if (&member != members.data()) {
          out += ',';
        }
        out.append(text_.substr(member.begin, member.end - member.begin));
      }
    }
    out += '}';
  }

  void name(std::string_view token, Member& member) {
    member.name = token.substr(1, token.size() >= 2 ? token.size() - 2 : 0);
    if (member.name.find('\\') != std::string_view::npos) {
      const auto parsed = parse(token);
      const std::string* const text = parsed ? parsed->as_string() : nullptr;
      member.name = decoded_.emplace_back(text ? *text : std::string(member.name));
    }
  }

  std::string_view text_;
  size_t at_ = 0;
  // The members of the objects being read, innermost last.
  std::vector<Member> members_;
  // Names with escapes, decoded; a deque does not move them.
  std::deque<std::string> decoded_;
  std::vector<Rewrite> rewrites_;
  // The members of each rewrite, sorted.
  std::vector<Span> spans_;
  std::vector<Member> kept_;
  // The rewrites that no rewrite found so far encloses, in the order of the text.
  std::vector<size_t> top_level_;
  // The rewrites inside each member of `kept_`.
  std::vector<size_t> children_;
  // The names of the last object that `keep_spans` put in order, as written, and their order.
  std::vector<std::string_view> shape_;
  std::vector<size_t> shape_order_;
};

}  // namespace

std::string with_sorted_members(const std::string& text) {
  return MemberSorter(text).run();
}

}  // namespace corvane::json
