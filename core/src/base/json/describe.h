#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include <boost/describe/class.hpp>
#include <boost/describe/members.hpp>

// How a type tells its JSON form: one macro after its definition, in its namespace.

// A record is an object with the listed members in that order, their names turned into camelCase.
// It also reads from an array of their values. A std::optional member may be missing and is written
// as null; every other member is required. Unknown members are skipped and repeated ones refused.
// The options of `json::option` change that:
//
//   JSON_RECORD(Standing, (position, name, in_pit, tyre), defaulted("in_pit"), omitted("tyre"))
#define JSON_RECORD(Type, members, ...)                                        \
  BOOST_DESCRIBE_STRUCT(Type, (), members)                                     \
  [[maybe_unused]] constexpr auto json_record(const Type*) {                   \
    using namespace ::corvane::json::option;                                   \
    return ::corvane::json::describe_record(#Type __VA_OPT__(, ) __VA_ARGS__); \
  }

// The texts of an enumeration whose values count from 0. It also reads from {"text": null}.
//
//   JSON_ENUM(FuelUnit, "L", "kg", "%")
#define JSON_ENUM(Type, ...)                               \
  [[maybe_unused]] constexpr auto json_enum(const Type*) { \
    return std::to_array<std::string_view>({__VA_ARGS__}); \
  }

// The tags of a std::variant's alternatives, after one of the forms of `json::form`. Alternatives
// beyond the last tag have no JSON form. An empty struct needs no JSON_RECORD.
//
//   JSON_UNION(Command, tagged("type"), "connectLive", "disconnect")
#define JSON_UNION(Type, tagging, ...)                                                        \
  [[maybe_unused]] constexpr auto json_union(const Type*) {                                   \
    using namespace ::corvane::json::form;                                                    \
    return ::corvane::json::UnionDescription{#Type, tagging,                                  \
                                             std::to_array<std::string_view>({__VA_ARGS__})}; \
  }

namespace corvane::json {

struct Option {
  enum Kind {
    defaulted,
    omitted,
    nan_when_null,
    flattened,
    renamed,
    snake_case,
    refuse_unknown,
    object_only,
    whole_array,
  };

  Kind kind;
  std::string_view members;
  std::string_view wire_name;
};

// `members` lists C++ names with blanks between them, or is "*" for all. A name that the record
// does not have fails the build.
namespace option {

// May be missing, and then keeps the value that the struct gives it.
constexpr Option defaulted(std::string_view members) {
  return {Option::defaulted, members};
}

// Defaulted, and not written when it holds nothing, is empty or is false.
constexpr Option omitted(std::string_view members) {
  return {Option::omitted, members};
}

// A null reads as NaN in the member's numbers, however deep, which undoes how NaN is written.
constexpr Option nan_when_null(std::string_view members) {
  return {Option::nan_when_null, members};
}

// The member is a record whose members stand in this record's own object.
constexpr Option flattened(std::string_view members) {
  return {Option::flattened, members};
}

constexpr Option renamed(std::string_view member, std::string_view wire_name) {
  return {Option::renamed, member, wire_name};
}

// Names travel as they are in C++.
inline constexpr Option snake_case{Option::snake_case, "*"};
inline constexpr Option refuse_unknown{Option::refuse_unknown, "*"};
// No array form.
inline constexpr Option object_only{Option::object_only, "*"};
// The array form holds every member, even those that the object form may leave out.
inline constexpr Option whole_array{Option::whole_array, "*"};

}  // namespace option

struct UnionForm {
  std::string_view tag;
  std::string_view content;
};

namespace form {

// {"<tag>": "name", ...the alternative's members}, or ["name", ...its values]
constexpr UnionForm tagged(std::string_view tag) {
  return {tag};
}

// {"<tag>": "name", "<content>": alternative}
constexpr UnionForm tagged(std::string_view tag, std::string_view content) {
  return {tag, content};
}

// {"name": alternative}, or just "name" for an empty one
inline constexpr UnionForm keyed{};

}  // namespace form

template <size_t N>
struct RecordDescription {
  std::string_view name;
  std::array<Option, N> options;
};

template <typename... Options>
constexpr RecordDescription<sizeof...(Options)> describe_record(std::string_view name,
                                                                Options... options) {
  return {name, {options...}};
}

template <size_t N>
struct UnionDescription {
  std::string_view name;
  UnionForm form;
  std::array<std::string_view, N> tags;
};

template <size_t N>
UnionDescription(const char*, UnionForm, std::array<std::string_view, N>) -> UnionDescription<N>;

template <typename T>
concept Record = requires(const T* type) { json_record(type); };
template <typename T>
concept Enum = requires(const T* type) { json_enum(type); };
template <typename T>
concept Union = requires(const T* type) { json_union(type); };

template <Enum E>
inline constexpr auto enum_names = json_enum(static_cast<const E*>(nullptr));

template <Enum E>
constexpr std::string_view name_of(E value) {
  return enum_names<E>.at(static_cast<size_t>(value));
}

template <Enum E>
constexpr std::optional<E> enum_named(std::string_view name) {
  for (size_t i = 0; i < enum_names<E>.size(); ++i) {
    if (enum_names<E>[i] == name) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}

template <Union U>
inline constexpr auto union_description = json_union(static_cast<const U*>(nullptr));

// Empty for an alternative without a JSON form.
template <Union U>
constexpr std::string_view tag_of(const U& value) {
  const auto& tags = union_description<U>.tags;
  return value.index() < tags.size() ? tags[value.index()] : std::string_view();
}

}  // namespace corvane::json
