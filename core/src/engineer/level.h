#pragma once

#include <cstdint>

#include "base/json/value.h"
#include "base/result.h"
#include "engineer/callout.h"

namespace corvane::engineer {

// "essential" or "normal"; also the variant's index, 0 or 1, and an object whose only key is one
// of the two names.
Result<EngineerLevel> deserialize_level(const json::Value& value);
Result<EngineerLevel> level_variant(uint64_t index);

}  // namespace corvane::engineer
