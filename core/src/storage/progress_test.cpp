/*
 * Checks which sessions and laps count towards progress, and how sessions are measured corner by
 * corner against a reference lap. The fixture builds laps of even pace with chosen braking points,
 * so expected section times follow directly from fractions of the lap time. Session start times
 * rise in the order of creation, which decides which session is the newest.
 */
#include "storage/progress.h"

#include <gtest/gtest.h>

#include "storage/corner_progress.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

class ProgressTest : public StoreTest {
 protected:
  // A lap of even pace that brakes at these fractions, down to 20 m/s.
  void add_braking_lap(std::string_view session_id, double time_ms, double length_m,
                       const std::vector<double>& brake_points) {
    analysis::LapAnalysis lap{.time_ms = time_ms,
                              .valid = true,
                              .length_m = length_m,
                              .channels = {"inputs.brake", "vehicle.speed"}};
    // 101 cumulative times, one for each percent of the lap with both ends included. In a lap of
    // 110000 ms, the entry for 49% is 53900 ms.
    for (int percent = 0; percent <= 100; ++percent) {
      lap.splits.push_back(time_ms * percent / 100);
    }
    for (const double fraction : brake_points) {
      lap.braking.push_back({.start_frac = fraction, .min_speed = 20});
    }
    const auto trace = steady_trace(time_ms, 2);
    add_lap(session_id, clean_lap(1, time_ms), {.trace = &trace, .analysis = &lap});
  }

  ProgressQuery query{games::GameId::acc, *monza_race().car_key, *monza_race().track_key};
};

TEST_F(ProgressTest, ListsOwnSessionsThatCountWithTheirEligibleTimes) {
  int64_t started_ms = 0;
  // These start at 1, 2, 3 and 4 ms, so a lower bound of 2 drops the first and, being inclusive,
  // keeps "counted".
  for (const char* id : {"too early", "counted", "imported", "excluded"}) {
    add_session(id, ++started_ms);
    add_lap(id, clean_lap(1, 90000));
  }
  add_session("without laps");
  run(R"sql(
      UPDATE sessions SET source = id WHERE id = 'imported';
      UPDATE sessions SET excluded_from_stats = 1 WHERE id = 'excluded')sql");
  // Both extra laps are faster than 90000 ms, so the best time would change if either were wrongly
  // eligible.
  auto estimated = clean_lap(3, 80000);
  estimated.estimated = true;
  auto invalid = clean_lap(4, 70000);
  invalid.valid = false;
  for (const auto& lap : {clean_lap(2, 120000), estimated, invalid}) {
    add_lap("counted", lap);
  }

  query.from_ms = 2;
  // The average is (90000 + 120000) / 2 = 105000. Three of the four laps are valid, the estimated
  // one included, which gives 75%.
  EXPECT_EQ(json::write(must(progress::query_progress(store, query))),
            R"([{"sessionId":"counted","startedMs":2,"title":"","totalLaps":4,"eligibleLaps":2,)"
            R"("estimatedLaps":1,"invalidLaps":1,"bestLapMs":90000.0,"averageMs":105000.0,)"
            R"("consistencyMs":null,"validPercent":75.0}])");
  // The range now ends before it starts, and the corner query refuses it.
  query.to_ms = 1;
  EXPECT_EQ(error_of(corner_progress::query(store, query)), invalid_query);
}

TEST_F(ProgressTest, MeasuresEverySessionAtTheNewestLapsCorners) {
  int64_t started_ms = 0;
  for (const char* id : {"slower", "longer", "reference", "no braking", "damaged"}) {
    add_session(id, ++started_ms);
  }
  add_braking_lap("slower", 110000, 5100, {0.495, 0.51, 0.8});
  add_braking_lap("longer", 100000, 5300, {0.5});
  add_braking_lap("reference", 100000, 5000, {0.5, 0.009, 0.004, 1.0});
  add_braking_lap("no braking", 100000, 5000, {});
  add_braking_lap("damaged", 100000, 5000, {0.2});
  // The newest analysis is no longer readable JSON and the one before it has no braking, so the
  // reference is the third newest session.
  run("UPDATE stored_laps SET analysis = '{' WHERE session_id = 'damaged'");

  const CornerProgress result = must(corner_progress::query(store, query));
  EXPECT_EQ(result.reference.value().session_id, "reference");
  // Zones are numbered by their place in the braking list but sorted by fraction. The points at
  // 0.009 and 1.0 yield no corner. A section starts 0.01 before its braking point, hence 0.49,
  // except that the first starts at 0.
  EXPECT_EQ(
      json::write(result.corners),
      R"([{"zone":3,"fraction":0.004,"positionM":20.0,"fromFraction":0.0,"toFraction":0.49},)"
      R"({"zone":1,"fraction":0.5,"positionM":2500.0,"fromFraction":0.49,"toFraction":1.0}])");
  ASSERT_EQ(result.sessions.size(), 5U);
  // The sections take 49% and 51% of 110000 ms. The brake point is 0.495 of the reference's 5000
  // m, not of this lap's 5100 m, and 20 m/s is 72 km/h.
  EXPECT_EQ(json::write(result.sessions[0].corners),
            R"([{"zone":3,"sectionMs":53900.0,"brakePointM":null,"minSpeedKmh":null},)"
            R"({"zone":1,"sectionMs":56100.0,"brakePointM":2475.0,"minSpeedKmh":72.0}])");
  // 5300 m is 6% longer than the reference, too far for its corners to be timed, whereas the 2% of
  // "slower" is accepted.
  EXPECT_EQ(result.sessions[1].distance_compatible, false);
  EXPECT_EQ(result.sessions[1].corners.at(1).section_ms, std::nullopt);
  EXPECT_FALSE(result.sessions[4].source);
}

TEST_F(ProgressTest, KeepsTheLatestFiftySessionsAndTheFirstFiftyCorners) {
  // Spares the many small writes below from waiting for the disk.
  run("PRAGMA synchronous = OFF");
  std::vector<double> brake_points;
  for (int i = 0; i <= 50; ++i) {
    // Sixty-fourths are exact in binary, so the fractions can be compared for equality.
    brake_points.push_back((i + 1) / 64.0);
    add_session(fmt::format("s{}", i), i);
    add_braking_lap(fmt::format("s{}", i), 90000, 5000, brake_points);
  }
  const CornerProgress result = must(corner_progress::query(store, query));
  EXPECT_TRUE(result.truncated && result.corners_truncated);
  // 51 sessions were stored, so "s0" is the one left out.
  EXPECT_EQ(result.sessions.front().session_id, "s1");
  EXPECT_EQ(result.sessions.back().corners.size(), 50U);
  // The 51st corner is cut from the list, yet it still marks where the 50th ends.
  EXPECT_EQ(result.corners.back().to_fraction, 51 / 64.0 - 0.01);
}

}  // namespace
}  // namespace corvane::storage
