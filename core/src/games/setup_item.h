#pragma once

#include <string>

#include "base/json/describe.h"

namespace corvane::games {

// One value of the car's setup, as a game reports it.
struct SetupItem {
  std::string key;
  double value = 0;

  bool operator==(const SetupItem&) const = default;
};
JSON_RECORD(SetupItem, (key, value))

}  // namespace corvane::games
