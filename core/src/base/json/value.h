#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace corvane::json {

class Value;
struct Member;

using Array = std::vector<Value>;
// In the order written, repeated names included.
using Object = std::vector<Member>;

// Any JSON value. Integers stay apart from other numbers: 3 is not 3.0.
// The accessors answer nothing for a value of another kind; pointers and views last as long as it.
class Value {
 public:
  // Only an integer beyond the range of int64_t is held as uint64_t.
  using Storage =
      std::variant<std::nullptr_t, bool, int64_t, uint64_t, double, std::string, Array, Object>;

  Value();
  Value(std::nullptr_t);
  template <std::same_as<bool> Bool>
  Value(Bool flag) : storage_(std::in_place_type<Bool>, flag) {}
  template <std::integral Integer>
    requires(!std::same_as<Integer, bool>)
  Value(Integer number)
      : Value(
            static_cast<std::conditional_t<std::is_signed_v<Integer>, int64_t, uint64_t>>(number)) {
  }
  Value(int64_t number);
  Value(uint64_t number);
  Value(double number);
  Value(std::string text);
  Value(std::string_view text);
  Value(const char* text);
  Value(Array items);
  Value(Object members);
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(const Value& other);
  Value& operator=(Value&& other) noexcept;
  ~Value();

  bool is_null() const { return std::holds_alternative<std::nullptr_t>(storage_); }
  std::optional<bool> as_bool() const;
  std::optional<int64_t> as_int64() const;
  std::optional<uint64_t> as_uint64() const;
  // Any number, integers too.
  std::optional<double> as_double() const;
  const std::string* as_string() const { return std::get_if<std::string>(&storage_); }
  std::string* as_string() { return std::get_if<std::string>(&storage_); }
  const Array* as_array() const { return std::get_if<Array>(&storage_); }
  Array* as_array() { return std::get_if<Array>(&storage_); }
  const Object* as_object() const { return std::get_if<Object>(&storage_); }
  Object* as_object() { return std::get_if<Object>(&storage_); }

  // The last member of that name, if this is an object and has one.
  const Value* find(std::string_view name) const;
  Value* find(std::string_view name);

  // Null for what is not there, so that look-ups chain: reply["laps"][0]["timeMs"].
  const Value& operator[](std::string_view name) const;
  const Value& operator[](size_t index) const;

  // Replaces or adds a member. Any other kind of value becomes an object first.
  void set(std::string_view name, Value value);

  const Storage& storage() const { return storage_; }

  // The order of an object's members does not count.
  friend bool operator==(const Value& a, const Value& b);

 private:
  Storage storage_;
};

struct Member {
  std::string name;
  Value value;
};

}  // namespace corvane::json
