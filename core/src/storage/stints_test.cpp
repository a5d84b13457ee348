/*
 * Checks the stints read back from a store filled with small made-up sessions: where they split,
 * which laps and times count, what a trace can prove, and when the limits are reported. Traces
 * come from `trace_with_pit_flag`, and `read()` works the stints out afresh on each call, so a
 * test can change the store between two reads.
 */
#include "storage/stints.h"

#include <gmock/gmock.h>

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

// Only the last point carries `flag`; the others are 0. `points` must be at least 1 for `back()`
// to exist.
analysis::LapTrace trace_with_pit_flag(float flag, double end_ms = 90000, size_t points = 1801) {
  auto trace = steady_trace(end_ms, points);
  trace.channels.push_back({"flags.inPitLane", std::vector<float>(points)});
  trace.channels.back().values.back() = flag;
  return trace;
}

class StintsTest : public StoreTest {
 protected:
  StintsTest() { add_session("s"); }

  SessionStints read() { return must(stints::session_stints(store, "s")); }
};

// Lap 3 is missing, so lap 4 opens a stint by gap. Laps 4 and 5 both show the pits and stay
// together, and lap 6 opens the next stint as the out lap.
TEST_F(StintsTest, SplitsAtGapsAndAfterPitLaps) {
  const auto pit = trace_with_pit_flag(1);
  auto estimated = clean_lap(8, 90000);
  estimated.estimated = true;
  add_lap("s", clean_lap(1, 90000));
  add_lap("s", clean_lap(2, 90000));
  add_lap("s", clean_lap(4, 90000), {.trace = &pit});
  add_lap("s", clean_lap(5, 90000), {.trace = &pit});
  add_lap("s", clean_lap(6, 90000));
  add_lap("s", clean_lap(7, 3'600'001));
  add_lap("s", estimated);

  std::vector<std::string> stints;
  for (const Stint& stint : read().stints) {
    std::string& text = stints.emplace_back(json::name_of(stint.boundary)).append(":");
    for (const StintLap& lap : stint.laps) {
      text.append(" ").append(lap.excluded ? json::name_of(*lap.excluded) : lap.lap_id);
    }
  }
  EXPECT_THAT(stints,
              ElementsAre("start: lap1 lap2", "gap: pit pit", "pit: outLap time estimated"));
  EXPECT_EQ(error_of(stints::session_stints(store, "missing")), no_rows);
}

// The median is 91,000 and 7 % of it 6,370, so 120,000 is dropped and the average is (90,000 +
// 91,000) / 2 = 90,500, though all three laps remain eligible. The fuel of -1 is ignored: 2 + 3 =
// 5 from two laps.
TEST_F(StintsTest, FiguresLeaveOutTimesFarFromTheMedian) {
  for (const auto& [number, time_ms, fuel] :
       {std::tuple{1, 90000, 2.0}, {2, 91000, -1.0}, {3, 120000, 3.0}}) {
    auto lap = clean_lap(number, time_ms);
    lap.fuel_used = fuel;
    add_lap("s", lap);
  }
  EXPECT_THAT(json::write(read()),
              ::testing::EndsWith(
                  R"("eligibleLaps":3,"pitKnownLaps":0,"bestLapMs":90000.0,"averageMs":90500.0,)"
                  R"("consistencyMs":null,"fuelUsed":5.0,"fuelLaps":2}],"fuelUnit":"L",)"
                  R"("truncated":false,"traceLimited":false})"));
}

TEST_F(StintsTest, OnlyACompleteTraceRulesOutThePits) {
  auto with_hole = trace_with_pit_flag(0);
  // The last time still runs forward and lies past the lap's end, so the jump before it is what
  // fails the trace.
  with_hole.time.back() += 1000;
  const std::vector<std::pair<analysis::LapTrace, std::optional<bool>>> cases{
      {trace_with_pit_flag(0), false},
      {trace_with_pit_flag(1, 1000, 2), true},
      {trace_with_pit_flag(NAN), std::nullopt},
      {trace_with_pit_flag(0, 90000, 1619), std::nullopt},
      {trace_with_pit_flag(0, 80000), std::nullopt},
      {with_hole, std::nullopt},
      {steady_trace(90000, 1801), std::nullopt},
  };
  // Every pass stores lap 1 again and reads the first lap, so the cases rely on `add_lap`
  // replacing the lap stored before.
  for (const auto& [trace, in_pit] : cases) {
    add_lap("s", clean_lap(1, 90000), {.trace = &trace});
    EXPECT_EQ(read().stints[0].laps[0].in_pit, in_pit);
  }
}

TEST_F(StintsTest, SaysWhenLimitsLeftSomethingUnread) {
  add_lap("s", clean_lap(1, 90000));
  // Copies lap 1 into laps 2 to 500, then gives 32 laps a trace of the largest size. Both limits
  // are now met exactly, and neither may be reported yet.
  run(R"sql(
      WITH RECURSIVE n(i) AS (VALUES (2) UNION ALL SELECT i + 1 FROM n WHERE i < 500)
      INSERT INTO stored_laps (session_id, lap_id, lap, time_ms, valid, data)
      SELECT 's', i, i, 1, 1, data FROM n, stored_laps;
      UPDATE stored_laps SET trace = zeroblob(262144) WHERE lap <= 32)sql");
  EXPECT_FALSE(read().truncated);
  EXPECT_FALSE(read().trace_limited);

  // One more lap and one more byte of trace, 8,388,609 in all, pass the two limits.
  add_lap("s", clean_lap(501, 90000));
  run("UPDATE stored_laps SET trace = x'00' WHERE lap = 33");
  EXPECT_TRUE(read().truncated);
  EXPECT_TRUE(read().trace_limited);
}

}  // namespace
}  // namespace corvane::storage
