/*
 * Keeps a JSON value in one variant and answers questions about it by looking at which alternative
 * is held. Look-up by name rests on the const find(), which set(), operator[] and equality share,
 * so that they agree on which of several members of one name counts: the last.
 */
#include "base/json/value.h"

#include <algorithm>

#include "base/overloaded.h"

namespace corvane::json {
namespace {

// One null that lives as long as the program, so that operator[] can return a reference even when
// there is nothing to refer to.
const Value& null_value() {
  static const Value null;
  return null;
}

template <typename T>
std::optional<T> copy_of(const T* held) {
  return held ? std::optional(*held) : std::nullopt;
}

// Both values must be objects, as the result of as_object() is dereferenced unchecked. Repeated
// names are compared by their last value on both sides, so {"a":1,"a":2} equals {"a":2}.
bool has_members_of(const Value& whole, const Value& part) {
  return std::ranges::all_of(*part.as_object(), [&](const Member& member) {
    const Value* const found = whole.find(member.name);
    return found && *found == part[member.name];
  });
}

}  // namespace

Value::Value() = default;
Value::Value(std::nullptr_t) {}
Value::Value(int64_t number) : storage_(number) {}
// A number that fits goes in as int64_t, so 5 is held alike whether it came signed or unsigned,
// and the two compare equal.
Value::Value(uint64_t number)
    : storage_(std::in_range<int64_t>(number) ? Storage(static_cast<int64_t>(number))
                                              : Storage(number)) {}
Value::Value(double number) : storage_(number) {}
Value::Value(std::string text) : storage_(std::move(text)) {}
Value::Value(std::string_view text) : Value(std::string(text)) {}
Value::Value(const char* text) : Value(std::string(text)) {}
Value::Value(Array items) : storage_(std::move(items)) {}
Value::Value(Object members) : storage_(std::move(members)) {}
Value::Value(const Value& other) = default;
Value::Value(Value&& other) noexcept = default;
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept = default;
Value::~Value() = default;

std::optional<bool> Value::as_bool() const {
  return copy_of(std::get_if<bool>(&storage_));
}

std::optional<int64_t> Value::as_int64() const {
  return copy_of(std::get_if<int64_t>(&storage_));
}

std::optional<uint64_t> Value::as_uint64() const {
  // A negative number falls through to the uint64_t look-up, which finds nothing.
  if (const auto number = as_int64(); number && *number >= 0) {
    return static_cast<uint64_t>(*number);
  }
  return copy_of(std::get_if<uint64_t>(&storage_));
}

// An integer beyond 2^53 in magnitude may be rounded, as a double cannot hold each of them
// exactly.
std::optional<double> Value::as_double() const {
  if (const auto* number = std::get_if<int64_t>(&storage_)) {
    return static_cast<double>(*number);
  }
  if (const auto* number = std::get_if<uint64_t>(&storage_)) {
    return static_cast<double>(*number);
  }
  return copy_of(std::get_if<double>(&storage_));
}

const Value* Value::find(std::string_view name) const {
  const Object* const members = as_object();
  if (!members) {
    return nullptr;
  }
  const auto last = std::ranges::find(members->rbegin(), members->rend(), name, &Member::name);
  return last == members->rend() ? nullptr : &last->value;
}

Value* Value::find(std::string_view name) {
  return const_cast<Value*>(std::as_const(*this).find(name));
}

const Value& Value::operator[](std::string_view name) const {
  const Value* const member = find(name);
  return member ? *member : null_value();
}

const Value& Value::operator[](size_t index) const {
  const Array* const items = as_array();
  return items && index < items->size() ? (*items)[index] : null_value();
}

// Of repeated names only the last member is replaced, the one find() gives; the earlier ones stay.
void Value::set(std::string_view name, Value value) {
  if (Value* const member = find(name)) {
    *member = std::move(value);
    return;
  }
  if (!as_object()) {
    storage_ = Object();
  }
  as_object()->push_back({std::string(name), std::move(value)});
}

bool operator==(const Value& a, const Value& b) {
  // Integer and double are different alternatives, so 3 and 3.0 differ here. Past this check
  // std::get on b cannot throw.
  if (a.storage_.index() != b.storage_.index()) {
    return false;
  }
  // For an Object the overload that is not a template wins, so its members are compared regardless
  // of order; an Array goes to the template and is compared item by item, in order.
  return std::visit(Overloaded{
                        [&](const Object&) { return has_members_of(a, b) && has_members_of(b, a); },
                        [&]<typename T>(const T& held) { return held == std::get<T>(b.storage_); },
                    },
                    a.storage_);
}

}  // namespace corvane::json
