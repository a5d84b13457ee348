/*
 * Checks the keys built for known games, and the games recognised from stored names alone.
 */
#include "games/context.h"

#include <gtest/gtest.h>

namespace corvane::games {
namespace {

TEST(ContextKeys, KeyCarsByCodeOrNameAndTracksByNameOrIdentity) {
  using Key = std::optional<std::string>;
  // The second case has neither a car code nor a track identity, so both keys stay empty; the last
  // falls back to "x" because its track name is a placeholder.
  const std::tuple<SessionContext, Key, Key, FuelUnit> cases[] = {
      {context_keys(GameId::gt7, 24, "180SX", "My Spa", "spa-1"), "gt7:car:24", "gt7:track:spa-1",
       FuelUnit::litres},
      {context_keys(GameId::gt7, 0, "Unknown Car", "My Spa"), {}, {}, FuelUnit::litres},
      {context_keys(GameId::f1, 5, " Ferrari ", " SÃO Paulo", "x"), "f1:car:ferrari",
       "f1:track:são paulo", FuelUnit::kilograms},
      {context_keys(GameId::fh, 7, "", "Unknown Track", "x"), "fh:car:7", "fh:track:x",
       FuelUnit::percent}};
  for (const auto& [context, car_key, track_key, fuel_unit] : cases) {
    EXPECT_EQ(context.car_key, car_key);
    EXPECT_EQ(context.track_key, track_key);
    EXPECT_EQ(context.fuel_unit, fuel_unit);
    EXPECT_EQ(context.context_origin, "telemetry");
  }
}

TEST(ResolveContext, TellsTheGameByItsShortNameOrByAGt7Car) {
  const SessionContext acc = resolve_context(0, "M4", "ACC", "Monza");
  EXPECT_EQ(acc.track_key, "acc:track:monza");
  EXPECT_EQ(acc.context_origin, "legacy");
  // "GR3" is no short name, so the car decides: the table's name for an unlisted code carries the
  // code and matches.
  EXPECT_EQ(resolve_context(987654, "Unknown Car — ID 987654", "GR3", "").car_key,
            "gt7:car:987654");
  // Here name and code disagree, and nothing else tells the game.
  EXPECT_EQ(resolve_context(987654, "Some Car", "GR3", "Monza"), SessionContext());
  EXPECT_EQ(resolve_context(0, "", std::nullopt, ""), SessionContext());
}

}  // namespace
}  // namespace corvane::games
