/*
 * Imports sessions of five small laps and compares laps picked from them, by id or by number and
 * time. One test follows a comparison through to its JSON, the other checks the error for picks
 * that cannot be compared.
 */
#include "storage/lap_comparison.h"

#include <gtest/gtest.h>

#include "analysis/testing/traces.h"
#include "analysis/trace_blob.h"
#include "base/json.h"
#include "storage/import.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using analysis::LapPick;
using analysis::testing::trace_of;
using testing::error_of;
using testing::must;

games::SessionContext forza_at(std::string_view track) {
  auto context = games::context_keys(games::GameId::forza, 1, "Car", track);
  context.fuel_unit = games::FuelUnit::percent;
  return context;
}

ImportedLap lap(std::string id, int32_t number, double time_ms,
                std::optional<analysis::LapTrace> trace) {
  ImportedLap imported;
  imported.lap.summary.lap_id = std::move(id);
  imported.lap.summary.number = number;
  imported.lap.summary.time_ms = time_ms;
  if (trace) {
    imported.lap.trace = analysis::encode_trace_blob(*trace);
  }
  return imported;
}

// The second fuel value is 0, so a reading taken from the wrong sample would show.
analysis::LapTrace trace_with_fuel(float fuel) {
  return trace_of({{"lap.distance", {0, 100}}, {"fuel.level", {fuel, 0}}});
}

class LapComparisonTest : public testing::StoreTest {
 protected:
  // Two laps share number 3 and lie 0.2 ms apart, one has no trace, and one has a trace without
  // distance. The context's JSON is the import key, so that contexts that differ get sessions of
  // their own.
  std::string import_session(const games::SessionContext& context) {
    const std::vector laps{
        lap("first", 1, 91'000, trace_with_fuel(80)),
        lap("twin", 3, 90'000.2, trace_with_fuel(101)),
        lap("other twin", 3, 90'000.4, trace_with_fuel(60)),
        lap("bare", 4, 90'000, std::nullopt),
        lap("nowhere", 5, 90'000, trace_of({{"vehicle.speed", {1, 2}}})),
    };
    return must(
        import_session_file(store, {.context = context}, "Ana", json::write(context), laps));
  }
};

TEST_F(LapComparisonTest, ComparesLapsOfTwoSessionsAndTellsTheirCircumstances) {
  games::SessionContext by_hand = forza_at("Spa");
  by_hand.context_origin = games::context_origin::manual;
  const std::string reported = import_session(forza_at("Spa"));
  const std::string entered = import_session(by_hand);

  // Lap a is picked at 91000.3 ms, yet the reply gives its stored 91000, and the difference
  // checked below is 91000 - 90000.2 = 999.8.
  const json::Value reply = json::to_value(
      must(compare_driver_laps(store, {{reported, {}, 1, 91'000.3}, {entered, "twin"}})));
  EXPECT_EQ(json::write(reply["timeMs"]), "[91000.0,90000.2]");
  EXPECT_NEAR(reply["points"][500]["deltaMs"].as_double().value(), 999.8, 0.01);
  const json::Value& sides = reply["contexts"];
  EXPECT_EQ(sides[0]["summary"]["lapId"], "first");
  EXPECT_EQ(sides[0]["fuelUnit"], "%");
  EXPECT_EQ(json::write(sides[0]["fuelAtFirstSample"]), R"({"value":80.0,"atMs":0.0})");
  EXPECT_EQ(sides[1]["session"]["id"], entered);
  // A unit entered by hand is withheld, and without it 101 is not over any limit.
  EXPECT_TRUE(sides[1]["fuelUnit"].is_null());
  EXPECT_EQ(sides[1]["fuelAtFirstSample"]["value"], 101.0);

  // Here the unit is percent, so 101 gives no reading, but the comparison still succeeds.
  const auto overfull = must(compare_driver_laps(store, {{reported, "twin"}, {reported, "twin"}}));
  EXPECT_FALSE(overfull.contexts[0].fuel_at_first_sample);
}

TEST_F(LapComparisonTest, SaysWhyALapCannotBeCompared) {
  const std::string spa = import_session(forza_at("Spa"));
  // The empty context fails while its lap loads, Monza only when set beside Spa. The time 90000.3
  // fits both twins, and 91000.5 fits no lap. The lap nowhere does load, since it has a trace, and
  // fails in the comparison itself.
  const std::pair<LapPick, const char*> cases[] = {
      {{spa, {}, 1}, "invalid lap selection"},
      {{"unknown", "first"}, "session not found"},
      {{import_session({}), "first"}, "compare.context.incompatible"},
      {{import_session(forza_at("Monza")), "first"}, "compare.context.incompatible"},
      {{spa, {}, 3, 90'000.3}, "saved lap not found or ambiguous"},
      {{spa, {}, 1, 91'000.5}, "saved lap not found or ambiguous"},
      {{spa, "unknown"}, "saved lap not found"},
      {{spa, "bare"}, "this lap has no detailed data"},
      {{spa, "nowhere"}, "these laps cannot be compared"},
  };
  for (const auto& [pick, error] : cases) {
    EXPECT_EQ(error_of(compare_driver_laps(store, {{spa, "first"}, pick})), error);
  }
}

}  // namespace
}  // namespace corvane::storage
