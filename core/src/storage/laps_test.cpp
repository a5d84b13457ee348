/*
 * Stores laps through the fixture's `add_lap`, in places alters their columns with raw SQL, and
 * checks what the lap readers then return. The raw updates leave the other columns as they were,
 * which is how blobs come to disagree with the stamp beside them. All tests share the session "s"
 * that the constructor adds, so a lap stored again under the same id replaces the earlier one.
 */
#include "storage/laps.h"

#include <gmock/gmock.h>

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

class LapsTest : public StoreTest {
 protected:
  LapsTest() { add_session("s"); }

  const analysis::LapPick first_lap{.session_id = "s", .lap = 1};
};

TEST_F(LapsTest, FindsALapByIdThenByTimeThenTheFastest) {
  auto restart = clean_lap(3, 88000);
  // Needs an id of its own: both laps have number 3, and under one id the second would overwrite
  // the first.
  restart.lap_id = "restart";
  add_lap("s", clean_lap(3, 90000));
  add_lap("s", restart);

  // The laps take 90000 and 88000 ms. 90000.2 is within half a millisecond of "lap3"; 95000
  // matches neither, so the faster "restart" is found. An id overrides the number 9, and an
  // unknown id does not fall back to lap 3.
  const std::vector<std::pair<analysis::LapPick, std::string>> cases{
      {{.lap = 3, .time_ms = 90000.2}, "lap3"},
      {{.lap = 3, .time_ms = 95000}, "restart"},
      {{.lap = 3}, "restart"},
      {{.lap_id = "lap3", .lap = 9}, "lap3"},
      {{.lap_id = "other", .lap = 3}, "none"},
  };
  // Each case is copied because the session id is written into the pick.
  for (auto [pick, expected] : cases) {
    pick.session_id = "s";
    const auto lap = must(find_lap(store, pick));
    EXPECT_EQ(lap ? lap->summary.lap_id : "none", expected);
  }
}

TEST_F(LapsTest, RebuildsAThinTraceOnlyFromMoreThanTwiceThePoints) {
  // For a lap of 90 s, 450 points are enough, so even 1800 samples do not replace them. 449 are
  // too few, but 898 samples are exactly twice that and still lose; 899 win.
  for (const auto [stored, sampled, expected] :
       {std::array<size_t, 3>{450, 1800, 450}, {449, 898, 449}, {449, 899, 899}}) {
    const auto trace = steady_trace(90000, stored);
    const auto samples = steady_samples(sampled);
    add_lap("s", clean_lap(1, 90000), {samples, &trace});
    EXPECT_EQ(must(load_lap_trace(store, first_lap)).value().time.size(), expected);
  }

  // Two bytes that do not decode count as no trace, so the 899 samples left by the last case are
  // used. Once the samples are unreadable too, the lap has nothing to give, which is an empty
  // result and not an error.
  run("UPDATE stored_laps SET trace = x'00ff'");
  EXPECT_EQ(must(load_lap_trace(store, first_lap)).value().time.size(), 899U);
  run("UPDATE stored_laps SET samples = x''");
  EXPECT_FALSE(must(load_lap_trace(store, first_lap)));
  EXPECT_FALSE(must(load_lap_samples(store, first_lap)));
  run("UPDATE stored_laps SET data = '{}'");
  EXPECT_THAT(error_of(load_lap_trace(store, first_lap)), ::testing::HasSubstr("missing field"));
}

TEST_F(LapsTest, RefreshesOnlyStaleAnalysesAndOnlyInTheReply) {
  const auto dense = steady_trace(90000, 1801);
  const auto sparse = steady_trace(90000, 100);
  const auto samples = steady_samples(1801);
  const analysis::LapAnalysis stored{.time_ms = 90000, .valid = true, .length_m = 1234};
  const analysis::LapAnalysis without_length{.time_ms = 90000, .valid = true};
  // Lap 1 is answered as stored. Lap 2 has 100 trace points against 1801 samples and lap 3 an
  // analysis without a length, so both are worked out afresh. Lap 4 has no analysis and is left
  // out.
  add_lap("s", clean_lap(1, 90000), {samples, &dense, &stored});
  add_lap("s", clean_lap(2, 90000), {samples, &sparse, &stored});
  add_lap("s", clean_lap(3, 90000), {samples, &dense, &without_length});
  add_lap("s", clean_lap(4, 90000), {samples, &dense});

  std::vector<std::string> lengths;
  for (const auto& lap : must(list_lap_analyses(store, "s"))) {
    lengths.push_back(fmt::format("{} {:.0f}", lap.lap_id, lap.length_m));
  }
  EXPECT_THAT(lengths, ElementsAre("lap1 1234", "lap2 4500", "lap3 4500"));
  // Laps 1 and 2 both still hold 1234, so the fresh 4500 for lap 2 was not written back.
  EXPECT_EQ(count("stored_laps WHERE analysis ->> 'lengthM' = 1234"), 2);
}

TEST_F(LapsTest, ChecksAnAnalysisAgainWhenItsTraceChangedAfterStoring) {
  const auto dense = steady_trace(90000, 1801);
  const auto sparse = steady_trace(90000, 100);
  const auto samples = steady_samples(1801);
  const analysis::LapAnalysis stored{.time_ms = 90000, .valid = true, .length_m = 1234};
  for (const int32_t number : {1, 2, 4}) {
    add_lap("s", clean_lap(number, 90000), {samples, &dense, &stored});
  }
  add_lap("s", clean_lap(3, 90000), {std::nullopt, &dense, &stored});
  // Has no analysis, so it is not listed; it only lends its sparse trace to lap 2.
  add_lap("s", clean_lap(5, 90000), {samples, &sparse});

  // Cut short, it no longer decodes; another lap's decodes to fewer points. Without samples to
  // rebuild a trace from, the stored analysis is all there is.
  run(R"sql(
      UPDATE stored_laps SET trace = substr(trace, 1, length(trace) / 2) WHERE lap IN (1, 3);
      UPDATE stored_laps SET trace = (SELECT trace FROM stored_laps WHERE lap = 5) WHERE lap = 2;
  )sql");
  std::vector<std::string> lengths;
  for (const auto& lap : must(list_lap_analyses(store, "s"))) {
    lengths.push_back(fmt::format("{} {:.0f}", lap.lap_id, lap.length_m));
  }
  // Lap 3 comes last because it was stored after lap 4.
  EXPECT_THAT(lengths, ElementsAre("lap1 4500", "lap2 4500", "lap4 1234", "lap3 1234"));
}

TEST_F(LapsTest, BoundsTheListOfTracedLaps) {
  add_lap("s", clean_lap(1, 90000));
  // Copies the one stored lap into 501 traced rows, one over the limit; the original has no trace
  // and does not count. Deleting "traced7" leaves exactly 500, which is not truncated.
  run(R"sql(
      WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < 501)
      INSERT INTO stored_laps (session_id, lap_id, lap, time_ms, valid, data, trace)
      SELECT 's', 'traced' || i, i, 1, 1, data, x'00' FROM n, stored_laps)sql");
  const TracedLaps traced = must(list_traced_laps(store, "s"));
  EXPECT_TRUE(traced.truncated);
  EXPECT_EQ(traced.laps.back().lap_id, "traced500");

  run("DELETE FROM stored_laps WHERE lap_id = 'traced7'");
  EXPECT_FALSE(must(list_traced_laps(store, "s")).truncated);
  // Pads the summary with leading spaces to one character over `max_summary_length`. It is still
  // valid JSON, so only its length can be the reason for the refusal.
  run("UPDATE stored_laps SET data = printf('%131073s', data) WHERE lap_id = 'traced8'");
  EXPECT_EQ(error_of(list_traced_laps(store, "s")), "lap summary is too large");
}

}  // namespace
}  // namespace corvane::storage
