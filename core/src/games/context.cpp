/*
 * Turns a session's game, car and track into text keys such as "f1:car:ferrari". `context_keys`
 * does this for a known game. `resolve_context` must first find the game from stored names, then
 * goes through `context_keys` and changes the origin. Names are trimmed and lowercased, so that
 * case and outer blanks do not split one car or track into two keys.
 */
#include "games/context.h"

#include <fmt/core.h>

#include "base/text.h"
#include "cars/cars.h"
#include "games/catalog.h"

namespace corvane::games {
namespace {

// Nothing for a name that tells nothing.
std::optional<std::string> key_text(std::string_view name) {
  // Trimmed first, so that a padded placeholder is still caught; the comparison itself minds case.
  name = trim(name);
  if (name.empty() || name == "Unknown Car" || name == "Unknown Track") {
    return std::nullopt;
  }
  return to_lower(name);
}

FuelUnit fuel_unit_of(GameId game) {
  switch (game) {
    case GameId::f1:
      return FuelUnit::kilograms;
    case GameId::forza:
    case GameId::fh:
      return FuelUnit::percent;
    default:
      return FuelUnit::litres;
  }
}

std::optional<GameId> recognise_game(int32_t car_code, std::string_view car_name,
                                     std::optional<std::string_view> game_name) {
  for (const GameInfo& game : catalog()) {
    // An absent `game_name` equals no short name and falls through to the car test.
    if (game.short_name == game_name) {
      return game.id;
    }
  }
  // A car is taken for GT7's when its stored name is exactly what the car table gives for its
  // code.
  if (!car_name.empty() && car_name == cars::car_name(car_code)) {
    return GameId::gt7;
  }
  return std::nullopt;
}

}  // namespace

SessionContext context_keys(GameId game, int32_t car_code, std::string_view car_name,
                            std::string_view track_name,
                            std::optional<std::string_view> track_identity) {
  const auto key = [&](std::string_view kind, const auto& text) {
    return fmt::format("{}:{}:{}", json::name_of(game), kind, text);
  };
  SessionContext context{.game_id = game,
                         .fuel_unit = fuel_unit_of(game),
                         .context_origin = std::string(context_origin::telemetry)};

  const bool numbers_its_cars = game == GameId::gt7 || game == GameId::forza || game == GameId::fh;
  // Code 0 counts as no code, and the name is tried instead.
  if (numbers_its_cars && car_code > 0) {
    context.car_key = key("car", car_code);
  } else if (const auto car = key_text(car_name)) {
    context.car_key = key("car", *car);
  }

  // GT7 skips this branch even with a usable name, so without an identity its `track_key` stays
  // empty.
  if (const auto track = key_text(track_name); track && game != GameId::gt7) {
    context.track_key = key("track", *track);
  } else if (track_identity) {
    context.track_key = key("track", *track_identity);
  }
  return context;
}

SessionContext resolve_context(int32_t car_code, std::string_view car_name,
                               std::optional<std::string_view> game_name,
                               std::string_view track_name) {
  const auto game = recognise_game(car_code, car_name, game_name);
  if (!game) {
    return {};
  }
  SessionContext context = context_keys(*game, car_code, car_name, track_name);
  // Must follow `context_keys`, which marks its result as telemetry.
  context.context_origin = context_origin::legacy;
  return context;
}

}  // namespace corvane::games
