/*
 * Turns C++ values into calls on a Writer, with the JSON form chosen at compile time from what the
 * type can do. write_to() makes that choice and hands nested values back to the writer. Records go
 * through write_members(), which follows the declaration or, if the writer asks for records by
 * name, a table sorted at compile time. In both orders a flattened record's members land in the
 * object around it.
 */
#pragma once

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>
#include <variant>

#include "base/json/layout.h"
#include "base/json/shapes.h"
#include "base/json/writer.h"

// The templates behind json::write(). Include "base/json.h".
namespace corvane::json {
namespace detail {

// Decides whether an omitted member is left out. An empty string or container counts as nothing,
// and so do 0 and false, through the last branch. A std::optional has no empty(), so one that
// holds "" is still written.
template <typename T>
bool holds_nothing(const T& value) {
  if constexpr (requires { value.empty(); }) {
    return value.empty();
  } else if constexpr (std::same_as<T, Value>) {
    return value.is_null();
  } else {
    return !value;
  }
}

}  // namespace detail

// Writes a record's members into an object that is already open.
template <Record R>
void write_members(Writer& writer, const R& record);

namespace detail {

template <const MemberLayout& layout, typename T>
void write_named(Writer& writer, const T& value) {
  if constexpr (layout.plain) {
    writer.written_key(layout.written_key());
  } else {
    writer.key(layout.name());
  }
  writer.value(value);
}

template <typename Described, Record R>
void write_member(Writer& writer, const R& record) {
  constexpr const MemberLayout& layout = member_layout<R, Described>;
  const auto& value = record.*Described::pointer;
  // Reached only in declaration order: the table by name has already replaced a flattened record
  // with its members.
  if constexpr (layout.flattened) {
    write_members(writer, value);
  } else if constexpr (layout.omitted) {
    if (!holds_nothing(value)) {
      write_named<layout>(writer, value);
    }
  } else {
    write_named<layout>(writer, value);
  }
}

// Given the tag "a", the form decides the shape. With no tag key, an empty alternative is just "a"
// and another is {"a":...}. With the key "kind" it is {"kind":"a"} for an empty one,
// {"kind":"a","data":...} if the content key is "data", and otherwise the alternative's members
// follow the tag in the same object, which requires it to be a record.
template <Union U, typename T>
void write_alternative(Writer& writer, std::string_view tag, const T& alternative) {
  constexpr UnionForm form = union_description<U>.form;
  if constexpr (form.tag.empty() && std::is_empty_v<T>) {
    writer.string(tag);
  } else {
    writer.begin_object();
    if constexpr (!form.tag.empty()) {
      writer.member(form.tag, tag);
    }
    if constexpr (std::is_empty_v<T>) {
      // The tag says it all.
    } else if constexpr (form.tag.empty() || !form.content.empty()) {
      writer.member(form.tag.empty() ? tag : form.content, alternative);
    } else {
      write_members(writer, alternative);
    }
    writer.end_object();
  }
}

template <Union U>
void write_union(Writer& writer, const U& value) {
  constexpr auto& tags = union_description<U>.tags;
  // A std::variant left valueless by an exception reports an index beyond any alternative. It must
  // be caught here, because mp_with_index needs an index below its bound.
  if (value.index() >= tags.size()) {
    return writer.null();
  }
  boost::mp11::mp_with_index<tags.size()>(value.index(), [&](auto index) {
    write_alternative<U>(writer, tag_of(value), std::get<index>(value));
  });
}

}  // namespace detail

namespace detail {

// One member as it stands in a record's object; a flattened record stands for its members.
template <Record R>
struct WrittenMember {
  std::string_view name;
  void (*write)(Writer& writer, const R& record) = nullptr;
};

// Declared ahead because the tables are recursive: a record's table takes in the table of each
// record that it flattens, which is built by this same function.
template <Record R>
constexpr auto written_members();

// The members of a record's object in the order of its declaration.
template <Record R>
inline constexpr auto declared_members = written_members<R>();

// Gives an entry of the inner record's table the signature that the outer table needs, by stepping
// into the member first. Where records are flattened within each other, these steps chain.
template <Record R, typename Described, size_t index>
void write_flattened(Writer& writer, const R& record) {
  using Inner = MemberType<R, Described>;
  declared_members<Inner>[index].write(writer, record.*Described::pointer);
}

// One entry for an ordinary member, as many as the inner table has for a flattened one. A record
// of 12 members, one of them a flattened record of two, so gets 13 entries.
template <Record R, typename Described>
constexpr auto written_members_of() {
  constexpr const MemberLayout& layout = member_layout<R, Described>;
  if constexpr (layout.flattened) {
    constexpr auto& inner = declared_members<MemberType<R, Described>>;
    return [&]<size_t... index>(std::index_sequence<index...>) {
      return std::array<WrittenMember<R>, inner.size()>{
          {{inner[index].name, &write_flattened<R, Described, index>}...}};
    }(std::make_index_sequence<inner.size()>());
  } else {
    return std::array<WrittenMember<R>, 1>{{{layout.name(), &write_member<Described, R>}}};
  }
}

template <typename Member, size_t... sizes>
constexpr auto joined(const std::array<Member, sizes>&... parts) {
  // The leading zero keeps the sum valid for an empty pack. Parts of sizes 2, 1 and 1 are copied
  // to positions 0, 2 and 3.
  std::array<Member, (size_t{0} + ... + sizes)> all{};
  size_t at = 0;
  ((std::ranges::copy(parts, all.begin() + at), at += parts.size()), ...);
  return all;
}

template <Record R>
constexpr auto written_members() {
  return []<template <typename...> typename List, typename... Described>(List<Described...>) {
    return joined(written_members_of<R, Described>()...);
  }(Members<R>());
}

// In ascending byte order of their names; members of one name keep their order, as
// with_sorted_members() keeps them.
template <Record R>
inline constexpr auto members_by_name = [] {
  // An insertion sort, which moves an entry only past a strictly greater name, and so leaves equal
  // names in order. Members of flattened records are sorted in among the others rather than kept
  // as a block.
  auto members = declared_members<R>;
  for (size_t i = 1; i < members.size(); ++i) {
    for (size_t j = i; j > 0 && members[j].name < members[j - 1].name; --j) {
      std::swap(members[j], members[j - 1]);
    }
  }
  return members;
}();

}  // namespace detail

template <Record R>
void write_members(Writer& writer, const R& record) {
  [&]<template <typename...> typename List, typename... Described>(List<Described...>) {
    static_assert(
        detail::options_name_members(detail::record_description<R>.options, {Described::name...}),
        "an option of JSON_RECORD names a member that the record does not have");
    if (writer.writes_records_by_name()) {
      // Each member's writer is known here, so that the compiler may inline it.
      [&]<size_t... index>(std::index_sequence<index...>) {
        (detail::members_by_name<R>[index].write(writer, record), ...);
      }(std::make_index_sequence<detail::members_by_name<R>.size()>());
    } else {
      (detail::write_member<Described>(writer, record), ...);
    }
  }(detail::Members<R>());
}

// The order of the branches matters, as many types fit several. A type's own json_write() comes
// first. bool is also an unsigned integral, a std::string is also a sequence of characters, and
// Object and the maps are sequences too, so each is tested before the wider kind.
template <typename T>
void write_to(Writer& writer, const T& value) {
  if constexpr (requires { json_write(writer, value); }) {
    json_write(writer, value);
  } else if constexpr (std::same_as<T, Value>) {
    writer.tree(value);
  } else if constexpr (std::same_as<T, Object>) {
    writer.tree(Value(value));
  } else if constexpr (std::same_as<T, std::nullptr_t> || std::same_as<T, std::nullopt_t>) {
    writer.null();
  } else if constexpr (std::same_as<T, bool>) {
    writer.boolean(value);
  } else if constexpr (std::signed_integral<T>) {
    writer.integer(static_cast<int64_t>(value));
  } else if constexpr (std::unsigned_integral<T>) {
    writer.integer(static_cast<uint64_t>(value));
  } else if constexpr (std::floating_point<T>) {
    writer.number(value);
  } else if constexpr (detail::Text<T>) {
    writer.string(value);
  } else if constexpr (requires { value.native(); }) {
    writer.string(value.native());
  } else if constexpr (Enum<T>) {
    writer.string(name_of(value));
  } else if constexpr (Record<T>) {
    // In a writer by name, begin_record() marks the object's keys as being in order, which holds
    // because write_members() then takes them from the sorted table.
    writer.begin_record();
    write_members(writer, value);
    writer.end_object();
  } else if constexpr (Union<T>) {
    detail::write_union(writer, value);
  } else if constexpr (detail::Nullable<T>) {
    value ? writer.value(*value) : writer.null();
  } else if constexpr (detail::Map<T>) {
    writer.begin_object();
    for (const auto& [name, item] : value) {
      writer.member(name, item);
    }
    writer.end_object();
  } else if constexpr (detail::Sequence<T>) {
    writer.begin_array();
    for (const auto& item : value) {
      writer.value(item);
    }
    writer.end_array();
  } else {
    // Pairs and tuples end up here; a std::array has already been written as a sequence.
    static_assert(detail::Tuple<T>, "this type has no JSON form: see JSON_RECORD");
    writer.begin_array();
    std::apply([&](const auto&... items) { (writer.value(items), ...); }, value);
    writer.end_array();
  }
}

}  // namespace corvane::json
