#pragma once

#include "base/json/describe.h"
#include "base/json/parser.h"
#include "base/json/read.h"
#include "base/json/value.h"
#include "base/json/write.h"

// Typed values to JSON text and back.
//
// These have a JSON form: bool, numbers, texts, paths, json::Value, std::optional and smart
// pointers (null when empty), sequences, maps with text keys, std::array, std::pair and std::tuple
// (arrays), and what "base/json/describe.h" declares: JSON_RECORD, JSON_ENUM and JSON_UNION.
// A header that only declares records needs just that file.
//
// Any other type gets its form, and a declared one overrides it, with functions in its namespace:
//   void json_write(json::Writer& writer, const Point& point);
//   Status json_read(const json::Value& value, Point& point);
namespace corvane::json {

template <typename T>
std::string write(const T& value, Writer::Layout layout = Writer::Layout::compact) {
  Writer writer(layout);
  writer.value(value);
  return writer.take();
}

// Stops at the first error: "missing field `lap`", "invalid type: null, expected f64". A tree
// keeps no places, so the error names none.
template <typename T>
Result<T> from_value(const Value& value) {
  detail::Reader reader;
  T out{};
  if (!detail::read_into(reader, value, out)) {
    return fail(reader.take_error());
  }
  return Result<T>(tl::in_place, std::move(out));
}

// A value that cannot be read names its place too: "missing field `lap` at line 1 column 9".
template <typename T>
Result<T> read(std::string_view text) {
  // A record of scalars alone is most often read without a tree; what that cannot read, and
  // every error, is read from one.
  if constexpr (detail::ScalarRecord<T>) {
    detail::Reader reader;
    T out{};
    if (reader.scalar_record(text, detail::table_of<T>(), &out)) {
      return Result<T>(tl::in_place, std::move(out));
    }
  }
  const Value root = TRY(parse(text));
  detail::Reader reader;
  T out{};
  if (!detail::read_into(reader, root, out)) {
    return fail(reader.take_error_in(root, text));
  }
  return Result<T>(tl::in_place, std::move(out));
}

// For the rare caller that edits or searches what it wrote; replies go through write().
template <typename T>
Value to_value(const T& value) {
  return parse(write(value)).value_or(Value());
}

// A value that is JSON text already, and is written as it stands.
struct Raw {
  std::string text;
  // Every object in it has its members in ascending byte order of their names, as a writer that
  // writes records by name found them (Writer::members_sorted()). False when that is not known.
  bool members_sorted = false;
};

inline void json_write(Writer& writer, const Raw& raw) {
  writer.raw(raw.text, raw.members_sorted);
}

// What the writer wrote, and whether its objects are all in order.
inline Raw take_raw(Writer& writer) {
  const bool sorted = writer.members_sorted();
  return {writer.take(), sorted};
}

// The text with each record's members in order of their names, as replies are sent; its objects
// that are not records, such as trees and maps, as they are.
template <typename T>
Raw write_by_name(const T& value) {
  Writer writer;
  writer.write_records_by_name();
  writer.value(value);
  return take_raw(writer);
}

namespace detail {

inline void write_pairs(Writer&) {}

template <typename T, typename... Rest>
void write_pairs(Writer& writer, std::string_view name, const T& value, const Rest&... rest) {
  writer.member(name, value);
  write_pairs(writer, rest...);
}

}  // namespace detail

// An object too small to deserve a record: json::object("saved", true, "path", path).
template <typename... NamesAndValues>
Raw object(const NamesAndValues&... pairs) {
  Writer writer;
  writer.begin_object();
  detail::write_pairs(writer, pairs...);
  writer.end_object();
  return {writer.take()};
}

}  // namespace corvane::json
