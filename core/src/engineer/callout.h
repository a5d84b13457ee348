#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/describe.h"

// What the race engineer and the voice assistant hand to the engine to be said.
namespace corvane::engineer {

// Ordered: a higher tier is more urgent.
enum class EngineerTier : uint8_t { info, important, critical };
JSON_ENUM(EngineerTier, "info", "important", "critical")

// How much the race engineer says.
enum class EngineerLevel : uint8_t { essential, normal };
JSON_ENUM(EngineerLevel, "essential", "normal")

struct EngineerCallout {
  // The clip of one of the race engineer's rules, or "max" for an answer made of `clips`.
  std::string id;
  EngineerTier tier{};
  std::vector<std::string> clips;
  std::optional<std::string> note;
};
JSON_RECORD(EngineerCallout, (id, tier, clips, note), omitted("clips note"))

// Where the car was on the last frame that told.
enum class PitLane : uint8_t { not_reported, out, in };

}  // namespace corvane::engineer
