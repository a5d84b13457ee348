/*
 * Turns a record's options into facts about each member: four flags, its JSON name and a quoted
 * key ready for output. member_layout hands a member's C++ name and the options to MemberLayout,
 * whose constructor asks has_option for each flag, and that matches names through lists.
 * options_name_members checks the other direction, that the options name members that exist.
 */
#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>

#include <boost/mp11/algorithm.hpp>

#include "base/json/describe.h"

// What a JSON_RECORD says about each member, worked out at compile time.
namespace corvane::json::detail {

template <Record R>
using Members = boost::describe::describe_members<R, boost::describe::mod_public>;

template <Record R, typename Described>
using MemberType = std::remove_cvref_t<decltype(std::declval<const R&>().*Described::pointer)>;

template <Record R>
inline constexpr auto record_description = json_record(static_cast<const R*>(nullptr));

// Compares whole names: "in_pit tyre" lists tyre but not pit. The cut is capped at what is left,
// since no blank follows the last name.
constexpr bool lists(std::string_view members, std::string_view name) {
  while (!members.empty()) {
    const std::string_view first = members.substr(0, members.find(' '));
    if (first == name || first == "*") {
      return true;
    }
    members.remove_prefix(std::min(first.size() + 1, members.size()));
  }
  return false;
}

constexpr bool has_option(std::span<const Option> options, Option::Kind kind,
                          std::string_view member) {
  for (const Option& option : options) {
    if (option.kind == kind && lists(option.members, member)) {
      return true;
    }
  }
  return false;
}

constexpr bool options_name_members(std::span<const Option> options,
                                    std::initializer_list<std::string_view> members) {
  for (const Option& option : options) {
    // One blank means two names, so "in_pit tyre" needs two members found; a misspelt or repeated
    // name breaks the equality.
    const auto listed = std::count(option.members.begin(), option.members.end(), ' ') + 1;
    const auto found = std::count_if(members.begin(), members.end(),
                                     [&](auto name) { return lists(option.members, name); });
    if (option.members != "*" && found != listed) {
      return false;
    }
  }
  return true;
}

class MemberLayout {
 public:
  constexpr MemberLayout(std::string_view member, std::span<const Option> options)
      : omitted(has_option(options, Option::omitted, member)),
        defaulted(omitted || has_option(options, Option::defaulted, member)),
        nan_when_null(has_option(options, Option::nan_when_null, member)),
        flattened(has_option(options, Option::flattened, member)) {
    bool to_camel_case = !has_option(options, Option::snake_case, member);
    std::string_view source = member;
    for (const Option& option : options) {
      // The whole text is compared, so a rename covers one member. Its wire name is taken as it
      // stands, underscores included, and the last rename wins.
      if (option.kind == Option::renamed && option.members == member) {
        source = option.wire_name;
        to_camel_case = false;
      }
    }
    key_[0] = '"';
    bool starts_word = false;
    for (const char c : source) {
      if (to_camel_case && c == '_') {
        starts_word = true;
        continue;
      }
      // in_pit becomes inPit; a digit has no upper case, so lap_2 becomes lap2.
      const bool raise = starts_word && c >= 'a' && c <= 'z';
      key_[1 + length_++] = raise ? static_cast<char>(c - 'a' + 'A') : c;
      plain = plain && c >= 0x20 && c != '"' && c != '\\';
      starts_word = false;
    }
    key_[1 + length_] = '"';
    key_[2 + length_] = ':';
  }

  constexpr std::string_view name() const { return {key_.data() + 1, length_}; }
  // The name as a compact writer writes it before the value: "name":
  constexpr std::string_view written_key() const { return {key_.data(), length_ + 3}; }

  // Declared before defaulted, whose initialiser reads it.
  bool omitted;
  bool defaulted;
  bool nan_when_null;
  bool flattened;
  // Of ASCII characters that need no escape.
  bool plain = true;

 private:
  // Room for 48 characters, two quotes and a colon; a longer name would index past the array,
  // which fails the build of member_layout.
  std::array<char, 51> key_{};
  size_t length_ = 0;
};

template <Record R, typename Described>
inline constexpr MemberLayout member_layout(Described::name, record_description<R>.options);

}  // namespace corvane::json::detail
