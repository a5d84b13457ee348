#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/json/layout.h"
#include "base/json/shapes.h"
#include "base/json/value.h"
#include "base/result.h"

// The page's TypeScript declarations of JSON forms, written from the same descriptions that read
// and write them, so that the two sides cannot drift. Declare an enumeration before a record that
// holds it, or the record spells out its texts; a record names the records it holds by their own
// names, which must be declared in the same text.
namespace corvane::json {

class TypeScript {
 public:
  // A C++ member, by its C++ name, whose text holds one of a few words, with the page's type for
  // it.
  using Narrowed = std::initializer_list<std::pair<std::string_view, std::string_view>>;

  // `export type Name = "a" | "b";`
  template <Enum E>
  void enumeration(std::string_view name) {
    declare(fmt::format("export type {} = {};\n", name, texts_of<E>()));
    names_[typeid(E)] = name;
  }

  // Every member is there, a std::optional one as `T | null`, and only an omitted one may be
  // missing: a record as the native side writes it, or as the page always sends it in full. The
  // fractional numbers of a `nan_when_null` member, however deep, are `number | null` too.
  template <Record R>
  void whole(Narrowed narrowed = {}) {
    record<R>(narrowed, false);
  }

  // What the native side's reader may go without is optional: a record that the page sends with
  // members left out.
  template <Record R>
  void sparse(Narrowed narrowed = {}) {
    record<R>(narrowed, true);
  }

  // `export type Name = ...;` for a type that writes itself, which the records declared after it
  // then name rather than spell out.
  template <typename T>
    requires requires { typescript_form(std::type_identity<T>()); }
  void named(std::string_view name) {
    declare(fmt::format("export type {} = {};\n", name, type_of<T>()));
    names_[typeid(T)] = name;
  }

  // `export const NAME = ["a", "b"] as const;`
  void constant(std::string_view name, std::span<const std::string_view> texts);

  // Fails when a narrowed member is not a member of its record.
  Result<std::string> text() const;

  // `nan_as_null` is for the numbers of a `nan_when_null` member, which travel as null when they
  // are not finite.
  template <typename T, bool nan_as_null = false>
  std::string type_of() const {
    if constexpr (requires { typescript_form(std::type_identity<T>()); }) {
      // A type that writes itself names its own form beside its writer.
      const auto named = names_.find(typeid(T));
      return named != names_.end() ? named->second
                                   : std::string(typescript_form(std::type_identity<T>()));
    } else if constexpr (std::same_as<T, bool>) {
      return "boolean";
    } else if constexpr (std::floating_point<T> && nan_as_null) {
      return "number | null";
    } else if constexpr (std::integral<T> || std::floating_point<T>) {
      return "number";
    } else if constexpr (detail::Text<T> || requires(const T& value) { value.native(); }) {
      return "string";
    } else if constexpr (std::same_as<T, Value>) {
      return "unknown";
    } else if constexpr (Enum<T>) {
      const auto named = names_.find(typeid(T));
      return named != names_.end() ? named->second : texts_of<T>();
    } else if constexpr (Record<T>) {
      static_assert(!nan_as_null, "a record's declaration cannot say that its numbers may be null");
      return std::string(detail::record_description<T>.name);
    } else if constexpr (detail::Nullable<T>) {
      using Held = std::remove_cvref_t<decltype(*std::declval<T>())>;
      const std::string held = type_of<Held, nan_as_null>();
      return std::floating_point<Held> && nan_as_null ? held : held + " | null";
    } else if constexpr (detail::Map<T>) {
      return fmt::format("Record<string, {}>", type_of<typename T::mapped_type, nan_as_null>());
    } else if constexpr (detail::Sequence<T> && !detail::Tuple<T>) {
      return item_list(type_of<std::ranges::range_value_t<T>, nan_as_null>());
    } else {
      // A std::array too: its length is part of its form.
      static_assert(detail::Tuple<T>, "this type has no TypeScript form");
      return [&]<size_t... I>(std::index_sequence<I...>) {
        const std::vector<std::string> items{type_of<std::tuple_element_t<I, T>, nan_as_null>()...};
        return fmt::format("[{}]", fmt::join(items, ", "));
      }(std::make_index_sequence<std::tuple_size_v<T>>());
    }
  }

 private:
  template <Record R>
  void record(Narrowed narrowed, bool sparse) {
    const std::string_view name = detail::record_description<R>.name;
    std::vector<std::string> bases;
    std::string members;
    size_t found = 0;
    [&]<template <typename...> typename List, typename... Described>(List<Described...>) {
      (
          [&] {
            constexpr const detail::MemberLayout& layout = detail::member_layout<R, Described>;
            using Member = std::remove_cvref_t<decltype(std::declval<R>().*Described::pointer)>;
            if constexpr (layout.flattened) {
              bases.push_back(type_of<Member>());
              return;
            }
            // An omitted member is left out rather than written as null.
            std::string type = layout.omitted && !sparse
                                   ? present_type_of<Member, layout.nan_when_null>()
                                   : type_of<Member, layout.nan_when_null>();
            for (const auto& [member, narrow] : narrowed) {
              if (member == Described::name) {
                type = narrow;
                ++found;
              }
            }
            const bool optional =
                layout.omitted || (sparse && (layout.defaulted || detail::Nullable<Member>));
            members += fmt::format("  {}{}: {};\n", layout.name(), optional ? "?" : "", type);
          }(),
          ...);
    }(detail::Members<R>());
    if (found != narrowed.size()) {
      errors_.push_back(fmt::format("{} narrows a member that it does not have", name));
    }
    const std::string extends =
        bases.empty() ? "" : fmt::format(" extends {}", fmt::join(bases, ", "));
    declare(fmt::format("export interface {}{} {{\n{}}}\n", name, extends, members));
  }

  template <typename T, bool nan_as_null>
  std::string present_type_of() const {
    if constexpr (detail::Nullable<T>) {
      return type_of<std::remove_cvref_t<decltype(*std::declval<T>())>, nan_as_null>();
    } else {
      return type_of<T, nan_as_null>();
    }
  }

  template <Enum E>
  static std::string texts_of() {
    std::vector<std::string> texts;
    for (const std::string_view text : enum_names<E>) {
      texts.push_back(write_string(text));
    }
    return fmt::format("{}", fmt::join(texts, " | "));
  }

  static std::string write_string(std::string_view text);
  static std::string item_list(const std::string& item);
  void declare(const std::string& declaration);

  std::unordered_map<std::type_index, std::string> names_;
  std::string text_;
  std::vector<std::string> errors_;
};

}  // namespace corvane::json
