#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json/describe.h"
#include "base/result.h"
#include "games/context.h"

// A car setup is a named list of settings for one car of one game, on one layout or on any.
namespace corvane::storage {

struct SetupParameter {
  std::string key;
  double value = 0;
  std::string unit;

  // What tells one setting from another: the key, trimmed and in lower case.
  std::string folded_key() const;

  bool operator==(const SetupParameter&) const = default;
};
JSON_RECORD(SetupParameter, (key, value, unit))

struct SavedSetup {
  std::string id;
  std::string name;
  std::string notes;
  games::GameId game_id{};
  std::string car_key;
  std::string car_name;
  std::optional<std::string> track_key;  // Absent for a setup that suits any track.
  std::optional<std::string> track_name;
  std::vector<SetupParameter> parameters;
  uint64_t created_ms = 0;

  // Reads a stored text, which must be of a bounded size and hold a valid setup.
  static Result<SavedSetup> parse_stored(std::string_view text);

  // Whether the texts are within their limits, the keys belong to the game, and there are 1 to 64
  // distinct settings of sane values.
  bool validate() const;

  // Whether the session was driven in this setup's game and car, and on its layout if it has one.
  bool matches_session(const games::SessionContext& context) const;

  bool operator==(const SavedSetup&) const = default;
};
JSON_RECORD(SavedSetup,
            (id, name, notes, game_id, car_key, car_name, track_key, track_name, parameters,
             created_ms),
            refuse_unknown)

// The setup that the driver ran in a session. It is a copy, which the library's changes never
// reach.
struct SessionSetup {
  SavedSetup setup;
  uint64_t assigned_ms = 0;

  static Result<SessionSetup> parse_stored(std::string_view text);

  bool operator==(const SessionSetup&) const = default;
};
JSON_RECORD(SessionSetup, (setup, assigned_ms), refuse_unknown)

}  // namespace corvane::storage
