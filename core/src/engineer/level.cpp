/*
 * Reads an engineer level from JSON. The value may be a name, an index or a one-key object, tried
 * in that order, and what fits none of them becomes an error.
 */
#include "engineer/level.h"

#include "base/json.h"

namespace corvane::engineer {
namespace {

constexpr uint64_t level_count = 2;

Result<EngineerLevel> level_named(std::string_view name) {
  if (name == "essential") {
    return EngineerLevel::essential;
  }
  if (name == "normal") {
    return EngineerLevel::normal;
  }
  return fail("unknown variant `{}`, expected `essential` or `normal`", name);
}

}  // namespace

Result<EngineerLevel> level_variant(uint64_t index) {
  // Checked before the cast, so an index of 2 fails here and never turns into a level.
  if (index >= level_count) {
    return fail("invalid value: integer `{}`, expected variant index 0 <= i < 2", index);
  }
  return static_cast<EngineerLevel>(index);
}

Result<EngineerLevel> deserialize_level(const json::Value& value) {
  if (const std::string* name = value.as_string()) {
    return level_named(*name);
  }
  if (const auto index = value.as_uint64()) {
    return level_variant(*index);
  }
  // Only the key counts: {"normal":null} reads as normal.
  if (const json::Object* object = value.as_object(); object && object->size() == 1) {
    return level_named(object->front().name);
  }
  return fail("invalid type: {}, expected `essential` or `normal`", json::write(value));
}

}  // namespace corvane::engineer
