#pragma once

#include <span>
#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "base/json/layout.h"
#include "base/json/value.h"

namespace corvane::json {

// The texts of reading errors, also for hand-written json_read() functions.
// `expected` is a phrase such as "a string" or "u16".
std::string invalid_type(const Value& found, std::string_view expected);
std::string invalid_value(const Value& found, std::string_view expected);
std::string invalid_length(size_t found, std::string_view expected);
std::string missing_field(std::string_view name);
std::string unknown_variant(std::string_view found, std::span<const std::string_view> names);

namespace detail {

class Reader;

// Templates only fill these tables; the functions that walk them are compiled once.
struct Field {
  const MemberLayout* layout;
  bool optional;
  bool (*read)(Reader& reader, const Value& value, void* record);
};

struct RecordTable {
  std::string_view name;
  std::span<const Field> fields;
  bool refuse_unknown;
  bool object_only;
  bool whole_array;
};

// A tagged union's value, taken apart.
struct Alternative {
  size_t index = 0;
  // Null when the form has none.
  const Value* content = nullptr;
};

// Turns a tree into typed values. Each step gives false after noting the first error.
class Reader {
 public:
  // `at` is the value of the tree that could not be read.
  bool refuse(const Value& at, std::string text);
  std::string take_error() { return std::move(error_); }
  // The error, followed by where in `text` the refused value ends when `root` was parsed from it.
  std::string take_error_in(const Value& root, std::string_view text);

  bool boolean(const Value& value, bool& out);
  bool string(const Value& value, std::string& out);
  bool number(const Value& value, std::string_view type, double& out);
  bool check_integer(const Value& value, bool is_signed, int bits);
  bool enumeration(const Value& value, std::span<const std::string_view> names, size_t& index);
  const Array* sequence(const Value& value);
  const Array* tuple(const Value& value, size_t size);
  const Object* map(const Value& value);

  bool record(const Value& value, const RecordTable& table, void* out);
  // The same record from an object of scalars alone, read member by member without a tree. False,
  // with `out` partly read and no error worth telling, for any text that record() would not read
  // as it stands or that holds more than scalars: read that one from its tree.
  bool scalar_record(std::string_view text, const RecordTable& table, void* out);

  bool alternative(const Value& value, std::string_view union_name, UnionForm form,
                   std::span<const std::string_view> tags, Alternative& out);
  // Reads a record that shares its object or array with a union's tag.
  bool tagged_record(const Value& value, std::string_view union_name, std::string_view tag,
                     const RecordTable& table, void* out);
  // Reads a record that is the value of a union's single key; in array form its length errors name
  // the union's variant.
  bool keyed_record(const Value& value, std::string_view union_name, const RecordTable& table,
                    void* out);

 private:
  bool field(const Field& field, const Value& value, void* out);
  bool from_members(const Value& object, std::span<const Member* const> members,
                    const RecordTable& table, void* out);
  bool from_elements(const Value& array, std::span<const Value> elements, std::string_view what,
                     const RecordTable& table, void* out);
  bool name(const Value& value, std::span<const std::string_view> names, size_t& index);

  std::string error_;
  const Value* refused_at_ = nullptr;
  bool nan_when_null_ = false;
};

}  // namespace detail
}  // namespace corvane::json
