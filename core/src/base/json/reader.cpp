#include "base/json/reader.h"

#include <algorithm>
#include <bitset>

#include <fmt/core.h>

#include "base/json/parser.h"
#include "base/json/writer.h"
#include "base/numbers.h"
#include "base/text.h"

namespace corvane::json {
namespace {

// Boost.Describe takes at most 52 members.
constexpr size_t max_fields = 64;

std::string describe(const Value& value) {
  if (value.as_array()) {
    return "sequence";
  }
  if (value.as_object()) {
    return "map";
  }
  Writer writer;
  writer.tree(value);
  std::string text = writer.take();
  if (value.is_null()) {
    return text;
  }
  if (value.as_string()) {
    return "string " + text;
  }
  if (value.as_bool().has_value()) {
    return fmt::format("boolean `{}`", text);
  }
  const bool is_integer = value.as_int64() || value.as_uint64();
  return fmt::format("{} `{}`", is_integer ? "integer" : "floating point", text);
}

std::string one_of(std::span<const std::string_view> names) {
  if (names.size() <= 2) {
    return "`" + join(names, "` or `") + "`";
  }
  return "one of `" + join(names, "`, `") + "`";
}

std::string elements(size_t count) {
  return fmt::format("{} element{}", count, count == 1 ? "" : "s");
}

std::string unknown_field(std::string_view found, std::span<const detail::Field> fields) {
  std::vector<std::string_view> names;
  for (const detail::Field& field : fields) {
    names.push_back(field.layout->name());
  }
  return fmt::format("unknown field `{}`, expected {}", found, one_of(names));
}

std::vector<const Member*> pointers_to(const Object& members) {
  std::vector<const Member*> pointers;
  pointers.reserve(members.size());
  for (const Member& member : members) {
    pointers.push_back(&member);
  }
  return pointers;
}

}  // namespace

std::string invalid_type(const Value& found, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", describe(found), expected);
}

std::string invalid_value(const Value& found, std::string_view expected) {
  return fmt::format("invalid value: {}, expected {}", describe(found), expected);
}

std::string invalid_length(size_t found, std::string_view expected) {
  return fmt::format("invalid length {}, expected {}", found, expected);
}

std::string missing_field(std::string_view name) {
  return fmt::format("missing field `{}`", name);
}

std::string unknown_variant(std::string_view found, std::span<const std::string_view> names) {
  return fmt::format("unknown variant `{}`, expected {}", found, one_of(names));
}

namespace detail {
namespace {

// The place of `target` among the values of `value`, counted as value_ends() counts them.
bool count_to(const Value& value, const Value* target, size_t& index) {
  if (&value == target) {
    return true;
  }
  ++index;
  if (const Array* const items = value.as_array()) {
    return std::ranges::any_of(*items,
                               [&](const Value& item) { return count_to(item, target, index); });
  }
  if (const Object* const members = value.as_object()) {
    return std::ranges::any_of(
        *members, [&](const Member& member) { return count_to(member.value, target, index); });
  }
  return false;
}

}  // namespace

std::string Reader::take_error_in(const Value& root, std::string_view text) {
  std::string error = take_error();
  size_t index = 0;
  if (refused_at_ == nullptr || !count_to(root, refused_at_, index)) {
    return error;
  }
  const std::vector<size_t> ends = value_ends(text);
  if (index >= ends.size()) {
    return error;
  }
  const std::string_view before = text.substr(0, ends[index]);
  return fmt::format("{} at line {} column {}", error, std::ranges::count(before, '\n') + 1,
                     before.size() - (before.rfind('\n') + 1));
}

bool Reader::refuse(const Value& at, std::string text) {
  error_ = std::move(text);
  refused_at_ = &at;
  return false;
}

bool Reader::boolean(const Value& value, bool& out) {
  const auto flag = value.as_bool();
  out = flag.value_or(false);
  return flag.has_value() || refuse(value, invalid_type(value, "a boolean"));
}

bool Reader::string(const Value& value, std::string& out) {
  if (!value.as_string()) {
    return refuse(value, invalid_type(value, "a string"));
  }
  out = *value.as_string();
  return true;
}

bool Reader::number(const Value& value, std::string_view type, double& out) {
  const auto number = value.as_double();
  out = number.value_or(no_value);
  return number || (nan_when_null_ && value.is_null()) || refuse(value, invalid_type(value, type));
}

bool Reader::check_integer(const Value& value, bool is_signed, int bits) {
  const uint64_t max = ~uint64_t{0} >> (64 - bits + (is_signed ? 1 : 0));
  const auto natural = value.as_uint64();
  const auto whole = value.as_int64();
  if (natural ? *natural <= max : is_signed && whole && *whole >= ~static_cast<int64_t>(max)) {
    return true;
  }
  const std::string type = fmt::format("{}{}", is_signed ? 'i' : 'u', bits);
  return refuse(value, natural || whole ? invalid_value(value, type) : invalid_type(value, type));
}

bool Reader::name(const Value& value, std::span<const std::string_view> names, size_t& index) {
  const std::string* const text = value.as_string();
  if (!text) {
    return refuse(value, invalid_type(value, "variant identifier"));
  }
  index = static_cast<size_t>(std::ranges::find(names, *text) - names.begin());
  return index < names.size() || refuse(value, unknown_variant(*text, names));
}

bool Reader::enumeration(const Value& value, std::span<const std::string_view> names,
                         size_t& index) {
  Alternative chosen;
  if (!alternative(value, {}, form::keyed, names, chosen)) {
    return false;
  }
  index = chosen.index;
  return !chosen.content || chosen.content->is_null() ||
         refuse(*chosen.content, invalid_type(*chosen.content, "unit"));
}

const Array* Reader::sequence(const Value& value) {
  if (!value.as_array()) {
    refuse(value, invalid_type(value, "a sequence"));
  }
  return value.as_array();
}

const Array* Reader::tuple(const Value& value, size_t size) {
  const Array* const items = value.as_array();
  if (items && items->size() == size) {
    return items;
  }
  const std::string expected = fmt::format("an array of length {}", size);
  refuse(value, items ? invalid_length(items->size(), expected) : invalid_type(value, expected));
  return nullptr;
}

const Object* Reader::map(const Value& value) {
  if (!value.as_object()) {
    refuse(value, invalid_type(value, "a map"));
  }
  return value.as_object();
}

bool Reader::record(const Value& value, const RecordTable& table, void* out) {
  if (const Object* const members = value.as_object()) {
    return from_members(value, pointers_to(*members), table, out);
  }
  const std::string what = fmt::format("struct {}", table.name);
  if (value.as_array() && !table.object_only) {
    return from_elements(value, *value.as_array(), what, table, out);
  }
  return refuse(value, invalid_type(value, what));
}

bool Reader::alternative(const Value& value, std::string_view union_name, UnionForm form,
                         std::span<const std::string_view> tags, Alternative& out) {
  const Object* const members = value.as_object();
  if (form.tag.empty()) {
    if (!members) {
      return value.as_string() ? name(value, tags, out.index)
                               : refuse(value, invalid_type(value, "string or map"));
    }
    if (members->size() != 1) {
      return refuse(value, invalid_value(value, "map with a single key"));
    }
    out.content = &members->front().value;
    // The name is no value of the tree: the refusal is the object's.
    return name(members->front().name, tags, out.index) || refuse(value, take_error());
  }

  const Array* const items = value.as_array();
  if (!members && !items) {
    const char* const tagging = form.content.empty() ? "internally" : "adjacently";
    return refuse(value,
                  invalid_type(value, fmt::format("{} tagged enum {}", tagging, union_name)));
  }
  if (members ? !value.find(form.tag) : items->empty()) {
    return refuse(value, missing_field(form.tag));
  }
  if (members && std::ranges::count(*members, form.tag, &Member::name) > 1) {
    return refuse(value, fmt::format("duplicate field `{}`", form.tag));
  }
  out.content = members ? value.find(form.content) : &value[1];
  return name(members ? value[form.tag] : value[0], tags, out.index);
}

namespace {

// The field of that name, looked for from the one after the field found before (`next`), since a
// text written from a record most often names its fields in the record's order.
const Field* field_named(const RecordTable& table, std::string_view name, size_t& next) {
  const size_t count = table.fields.size();
  for (size_t tried = 0; tried < count; ++tried) {
    const size_t index = (next + tried) % count;
    const Field& candidate = table.fields[index];
    if (!candidate.layout->flattened && candidate.layout->name() == name) {
      next = index + 1;
      return &candidate;
    }
  }
  return nullptr;
}

std::string variant_expectation(std::string_view union_name, const RecordTable& table) {
  const std::string_view variant = table.name.substr(table.name.rfind(':') + 1);
  return fmt::format("struct variant {}::{}", union_name, variant);
}

}  // namespace

bool Reader::tagged_record(const Value& value, std::string_view union_name, std::string_view tag,
                           const RecordTable& table, void* out) {
  if (const Array* const items = value.as_array()) {
    return from_elements(value, std::span(*items).subspan(1),
                         variant_expectation(union_name, table), table, out);
  }
  // In order of their names, so that the first error does not depend on how the sender wrote them.
  std::vector<const Member*> members = pointers_to(*value.as_object());
  std::erase_if(members, [&](const Member* member) { return member->name == tag; });
  std::ranges::stable_sort(members, {}, &Member::name);
  return from_members(value, members, table, out);
}

bool Reader::keyed_record(const Value& value, std::string_view union_name, const RecordTable& table,
                          void* out) {
  if (const Array* const items = value.as_array(); items && !table.object_only) {
    return from_elements(value, *items, variant_expectation(union_name, table), table, out);
  }
  return record(value, table, out);
}

bool Reader::field(const Field& field, const Value& value, void* out) {
  const bool outer = std::exchange(nan_when_null_, nan_when_null_ || field.layout->nan_when_null);
  const bool read = field.read(*this, value, out);
  nan_when_null_ = outer;
  return read;
}

bool Reader::scalar_record(std::string_view text, const RecordTable& table, void* out) {
  std::bitset<max_fields> seen;
  size_t next = 0;
  const bool read = visit_scalar_members(text, [&](std::string_view name, const Value& value) {
    const Field* const known = field_named(table, name, next);
    if (!known) {
      return !table.refuse_unknown;
    }
    const auto index = static_cast<size_t>(known - table.fields.data());
    if (seen[index]) {
      return false;
    }
    seen[index] = true;
    return field(*known, value, out);
  });
  for (size_t i = 0; read && i < table.fields.size(); ++i) {
    const Field& other = table.fields[i];
    if (other.layout->flattened || (!seen[i] && !other.optional && !other.layout->defaulted)) {
      return false;
    }
  }
  return read;
}

bool Reader::from_members(const Value& object, std::span<const Member* const> members,
                          const RecordTable& table, void* out) {
  std::bitset<max_fields> seen;
  size_t next = 0;
  for (const Member* const member : members) {
    const Field* const known = field_named(table, member->name, next);
    if (!known) {
      if (table.refuse_unknown) {
        return refuse(member->value, unknown_field(member->name, table.fields));
      }
      continue;
    }
    const auto index = static_cast<size_t>(known - table.fields.data());
    if (seen[index]) {
      return refuse(member->value, fmt::format("duplicate field `{}`", member->name));
    }
    seen[index] = true;
    if (!field(*known, member->value, out)) {
      return false;
    }
  }
  for (size_t i = 0; i < table.fields.size(); ++i) {
    const Field& other = table.fields[i];
    if (other.layout->flattened) {
      if (!field(other, object, out)) {
        return false;
      }
    } else if (!seen[i] && !other.optional && !other.layout->defaulted) {
      return refuse(object, missing_field(other.layout->name()));
    }
  }
  return true;
}

bool Reader::from_elements(const Value& array, std::span<const Value> items, std::string_view what,
                           const RecordTable& table, void* out) {
  const size_t count = table.fields.size();
  for (size_t i = 0; i < count; ++i) {
    if (i < items.size()) {
      if (!field(table.fields[i], items[i], out)) {
        return false;
      }
    } else if (table.whole_array || !table.fields[i].layout->defaulted) {
      return refuse(array,
                    invalid_length(items.size(), fmt::format("{} with {}", what, elements(count))));
    }
  }
  return items.size() <= count ||
         refuse(array, invalid_length(items.size(), elements(count) + " in sequence"));
}

}  // namespace detail
}  // namespace corvane::json
