/*
 * Decodes commands through the JSON description declared with the Command union.
 */
#include "engine/command.h"

#include "base/json.h"

namespace corvane::engine {

Result<Command> read_command(const json::Value& value) {
  return json::from_value<Command>(value);
}

}  // namespace corvane::engine
