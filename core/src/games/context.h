#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/json/describe.h"
#include "games/game_id.h"

namespace corvane::games {

enum class SessionType : uint8_t { practice, qualifying, race, time_trial, unknown };
JSON_ENUM(SessionType, "practice", "qualifying", "race", "timeTrial", "unknown")

enum class FuelUnit : uint8_t { litres, kilograms, percent };
JSON_ENUM(FuelUnit, "L", "kg", "%")

// The values of `SessionContext::context_origin`, which is empty when nothing is known.
namespace context_origin {
inline constexpr std::string_view telemetry = "telemetry";  // Captured from the game.
inline constexpr std::string_view legacy = "legacy";        // Rebuilt from a session's names.
inline constexpr std::string_view manual = "manual";        // Edited by the driver.
}  // namespace context_origin

// What a session was, in keys by which laps of different sessions can be matched.
struct SessionContext {
  std::optional<GameId> game_id;
  std::optional<std::string> car_key;            // "gt7:car:3311"
  std::optional<std::string> vehicle_class_key;  // "acc:class:gt3"
  std::optional<std::string> vehicle_class_name;
  std::optional<std::string> track_key;  // "f1:track:13"
  SessionType session_type = SessionType::unknown;
  std::optional<FuelUnit> fuel_unit;
  std::string context_origin;

  bool operator==(const SessionContext&) const = default;
};
JSON_RECORD(SessionContext,
            (game_id, car_key, vehicle_class_key, vehicle_class_name, track_key, session_type,
             fuel_unit, context_origin),
            defaulted("*"))

// The context of a session being captured. The car is keyed by its code in the games that number
// their cars, else by its name. The track is keyed by its name, or by `track_identity` where it has
// none and always in GT7, whose track names are the driver's own.
SessionContext context_keys(GameId game, int32_t car_code, std::string_view car_name,
                            std::string_view track_name,
                            std::optional<std::string_view> track_identity = std::nullopt);

// The context of a session stored without one. `game_name` is a game's short name, or anything else
// (GT7 stores the car's category there). Empty when the game cannot be told.
SessionContext resolve_context(int32_t car_code, std::string_view car_name,
                               std::optional<std::string_view> game_name,
                               std::string_view track_name);

}  // namespace corvane::games
