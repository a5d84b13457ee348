#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <variant>

#include "base/json/reader.h"
#include "base/json/shapes.h"
#include "base/result.h"

// The templates behind json::read(). Include "base/json.h".
namespace corvane::json::detail {

template <typename T>
bool read_into(Reader& reader, const Value& value, T& out);

// The forms that a value of one token has.
template <typename T>
inline constexpr bool is_scalar =
    std::same_as<T, bool> || std::is_arithmetic_v<T> || std::same_as<T, std::string> || Enum<T>;
template <typename T>
inline constexpr bool is_scalar<std::optional<T>> = is_scalar<T>;

// A record whose object holds only scalars, which is read without a tree where it can be.
template <typename T>
concept ScalarRecord = Record<T> && []<template <typename...> typename List, typename... Described>(
                                        List<Described...>) {
  return ((is_scalar<MemberType<T, Described>> && !member_layout<T, Described>.flattened) && ...);
}(Members<T>());

template <Record R, typename Described>
constexpr Field field_of() {
  using Type = std::remove_cvref_t<decltype(std::declval<R>().*Described::pointer)>;
  return {&member_layout<R, Described>, Nullable<Type>,
          [](Reader& reader, const Value& value, void* record) {
            return read_into(reader, value, static_cast<R*>(record)->*Described::pointer);
          }};
}

template <Record R, template <typename...> typename List, typename... Described>
std::span<const Field> fields_of(List<Described...>) {
  static_assert(options_name_members(record_description<R>.options, {Described::name...}),
                "an option of JSON_RECORD names a member that the record does not have");
  static constexpr std::array<Field, sizeof...(Described)> fields = {field_of<R, Described>()...};
  return fields;
}

template <typename R>
RecordTable table_of() {
  if constexpr (std::is_empty_v<R> && !Record<R>) {
    return {};
  } else {
    constexpr auto& description = record_description<R>;
    constexpr bool refuse_unknown = has_option(description.options, Option::refuse_unknown, "*");
    constexpr bool object_only = has_option(description.options, Option::object_only, "*");
    constexpr bool whole_array = has_option(description.options, Option::whole_array, "*");
    return {description.name, fields_of<R>(Members<R>()), refuse_unknown, object_only, whole_array};
  }
}

template <Union U>
bool read_union(Reader& reader, const Value& value, U& out) {
  constexpr auto& description = union_description<U>;
  Alternative chosen;
  if (!reader.alternative(value, description.name, description.form, description.tags, chosen)) {
    return false;
  }
  return boost::mp11::mp_with_index<description.tags.size()>(chosen.index, [&](auto index) {
    using Type = std::variant_alternative_t<index, U>;
    constexpr UnionForm form = union_description<U>.form;
    [[maybe_unused]] Type& alternative = out.template emplace<index>();
    if constexpr (!form.tag.empty() && form.content.empty()) {
      return reader.tagged_record(value, union_description<U>.name, form.tag, table_of<Type>(),
                                  &alternative);
    } else if constexpr (std::is_empty_v<Type>) {
      return true;
    } else if constexpr (Record<Type> && !requires { json_read(Value(), alternative); }) {
      return reader.keyed_record(chosen.content ? *chosen.content : Value(),
                                 union_description<U>.name, table_of<Type>(), &alternative);
    } else {
      return read_into(reader, chosen.content ? *chosen.content : Value(), alternative);
    }
  });
}

template <Nullable T>
bool read_nullable(Reader& reader, const Value& value, T& out) {
  out.reset();
  if (value.is_null()) {
    return true;
  }
  using Held = std::remove_cvref_t<decltype(*out)>;
  if constexpr (requires { out.has_value(); }) {
    // What a failed read leaves is thrown away with the whole value.
    return read_into(reader, value, out.emplace());
  } else {
    Held held{};
    if (!read_into(reader, value, held)) {
      return false;
    }
    out = std::make_unique<Held>(std::move(held));
    return true;
  }
}

template <Map T>
bool read_map(Reader& reader, const Value& value, T& out) {
  const Object* const members = reader.map(value);
  if (!members) {
    return false;
  }
  out.clear();
  for (const Member& member : *members) {
    if (!read_into(reader, member.value, out[member.name] = {})) {
      return false;
    }
  }
  return true;
}

template <Sequence T>
bool read_sequence(Reader& reader, const Value& value, T& out) {
  const Array* const items = reader.sequence(value);
  if (!items) {
    return false;
  }
  out.clear();
  for (const Value& item : *items) {
    typename T::value_type element{};
    if (!read_into(reader, item, element)) {
      return false;
    }
    out.insert(out.end(), std::move(element));
  }
  return true;
}

template <Tuple T>
bool read_tuple(Reader& reader, const Value& value, T& out) {
  const Array* const items = reader.tuple(value, std::tuple_size_v<T>);
  if (!items) {
    return false;
  }
  auto item = items->begin();
  const auto read_next = [&](auto& element) { return read_into(reader, *item++, element); };
  if constexpr (Sequence<T>) {
    return std::all_of(out.begin(), out.end(), read_next);
  } else {
    return std::apply([&](auto&... elements) { return (read_next(elements) && ...); }, out);
  }
}

template <typename T>
bool read_into(Reader& reader, const Value& value, T& out) {
  if constexpr (requires { json_read(value, out); }) {
    Status status = json_read(value, out);
    return status || reader.refuse(value, std::move(status.error()));
  } else if constexpr (std::same_as<T, Value>) {
    out = value;
    return true;
  } else if constexpr (std::same_as<T, bool>) {
    return reader.boolean(value, out);
  } else if constexpr (std::integral<T>) {
    if (!reader.check_integer(value, std::is_signed_v<T>, sizeof(T) * 8)) {
      return false;
    }
    out = std::is_signed_v<T> ? static_cast<T>(*value.as_int64())
                              : static_cast<T>(*value.as_uint64());
    return true;
  } else if constexpr (std::floating_point<T>) {
    double number = 0;
    const bool read = reader.number(value, sizeof(T) == sizeof(float) ? "f32" : "f64", number);
    out = static_cast<T>(number);
    return read;
  } else if constexpr (std::same_as<T, std::string>) {
    return reader.string(value, out);
  } else if constexpr (requires { out.native(); }) {
    std::string text;
    const bool read = reader.string(value, text);
    out = std::move(text);
    return read;
  } else if constexpr (Enum<T>) {
    size_t index = 0;
    if (!reader.enumeration(value, enum_names<T>, index)) {
      return false;
    }
    out = static_cast<T>(index);
    return true;
  } else if constexpr (Record<T>) {
    return reader.record(value, table_of<T>(), &out);
  } else if constexpr (Union<T>) {
    return read_union(reader, value, out);
  } else if constexpr (Nullable<T>) {
    return read_nullable(reader, value, out);
  } else if constexpr (Map<T>) {
    return read_map(reader, value, out);
  } else if constexpr (Tuple<T>) {
    return read_tuple(reader, value, out);
  } else {
    static_assert(Sequence<T>, "this type has no JSON form: see JSON_RECORD");
    return read_sequence(reader, value, out);
  }
}

}  // namespace corvane::json::detail
