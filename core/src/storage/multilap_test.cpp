/*
 * Checks the alignment of stored laps by time and by distance, and the error given for each kind
 * of bad request or bad lap. The fixture stores two steady laps of 90000 and 95000 ms, and each
 * test adjusts the shared query or adds laps of its own before loading.
 */
#include "storage/multilap.h"

#include <gmock/gmock.h>

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

class MultiLapTest : public StoreTest {
 protected:
  MultiLapTest() {
    add_session("s");
    add_traced_lap(1, steady_trace(90000, 1801));
    add_traced_lap(2, steady_trace(95000, 1901));
  }

  void add_traced_lap(int32_t number, const analysis::LapTrace& trace) {
    add_lap("s", clean_lap(number, trace.time.back()), {.trace = &trace});
  }

  MultiLapQuery query{{{"s", "lap1"}, {"s", "lap2"}},
                      {"vehicle.speed", "transmission.gear"},
                      MultiLapAlignment::time};
};

TEST_F(MultiLapTest, AlignsByTimeToTheLongestLapOrByEachLapsOwnLength) {
  const MultiLapView by_time = must(multilap::load_laps(store, query));
  ASSERT_EQ(by_time.axis.size(), 501U);
  // The longer lap sets the axis, so its step is 95000 / 500 = 190 ms. Point 473 is at 89870 ms,
  // still inside the 90000 ms lap, while point 474 at 90060 ms is past its end.
  EXPECT_EQ(by_time.axis[1], 190);
  EXPECT_EQ(by_time.laps[0].elapsed_ms[473], 89870);
  EXPECT_EQ(by_time.laps[0].elapsed_ms[474], std::nullopt);
  EXPECT_EQ(by_time.laps[1].elapsed_ms[500], 95000);
  // A requested channel without values still gets an entry, with 501 empty points.
  EXPECT_EQ(by_time.laps[0].values.at("vehicle.speed"), AlignedValues(501));
  EXPECT_FALSE(by_time.laps[0].partial);

  query.alignment = MultiLapAlignment::distance;
  const MultiLapView by_distance = must(multilap::load_laps(store, query));
  EXPECT_EQ(by_distance.axis[250], 0.5);
  EXPECT_EQ(by_distance.laps[0].length_m, 4500);
  // Half of the lap's own length falls at half of its time here, because the pace is steady.
  EXPECT_EQ(by_distance.laps[0].elapsed_ms[250], 45000);
  EXPECT_EQ(by_distance.laps[1].elapsed_ms[500], 95000);
}

TEST_F(MultiLapTest, HoldsGearsInterpolatesSpeedAndLeavesHolesEmpty) {
  // The second lap still sets a 190 ms step, so the first six points are 0, 190, 380, 570, 760 and
  // 950 ms. Speed at 190 is midway between 10 and 20; at 570 one neighbour is NaN, so there is no
  // value. Gears keep the last sample instead, and 950 lies in the hole between 760 and 1900.
  add_traced_lap(1, {{0, 380, 760, 1900},
                     {{"vehicle.speed", {10, 20, NAN, 40}}, {"transmission.gear", {3, 4, 5, 6}}}});
  const AlignedLap lap = must(multilap::load_laps(store, query)).laps[0];
  const auto first_six = [&](const char* id) { return std::span(lap.values.at(id)).first(6); };
  constexpr auto none = std::nullopt;
  EXPECT_THAT(first_six("vehicle.speed"), ElementsAre(10, 15, 20, none, none, none));
  EXPECT_THAT(first_six("transmission.gear"), ElementsAre(3, 3, 4, 4, 5, none));
  EXPECT_TRUE(lap.partial);
  EXPECT_EQ(lap.length_m, none);
}

TEST_F(MultiLapTest, RefusesMalformedRequests) {
  const auto [laps, channels, alignment] = query;
  // In order: too few laps, a repeated lap, a blank lap id, no channels, a channel that cannot be
  // chosen, and a repeated channel.
  for (const MultiLapQuery& malformed : std::vector<MultiLapQuery>{
           {{laps[0]}, channels},
           {{laps[0], laps[0]}, channels},
           {{laps[0], {"s", " "}}, channels},
           {laps, {}},
           {laps, {"lap.distance"}},
           {laps, {"engine.rpm", "engine.rpm"}},
       }) {
    EXPECT_EQ(error_of(multilap::load_laps(store, malformed)),
              "choose 2–4 distinct laps and 1–6 recorded channels");
  }
}

TEST_F(MultiLapTest, SaysWhyALapCannotBeShown) {
  add_session("blank", 1, {});
  add_session("spa", 1, games::context_keys(games::GameId::acc, 0, "Ferrari 296", "Spa"));
  // Stored without a trace, which is reported like an oversized one.
  add_lap("s", clean_lap(3, 90000));
  add_traced_lap(4, {.time = {0, 50, 50}});
  add_traced_lap(5, {{0, 50}, {{"lap.distance", {2, 1}}}});
  run("UPDATE stored_laps SET trace = x'00' WHERE lap = 2");

  query.alignment = MultiLapAlignment::distance;
  // The first lap stays good, so each error comes from the second. "blank" and "spa" are given no
  // laps, which shows that the session's context is judged before the lap's row is read.
  for (const auto& [lap, expected] : std::vector<std::pair<LapSelection, std::string>>{
           {{"missing", "lap1"}, "session not found"},
           {{"blank", "lap1"}, "lap context must identify game, car and track"},
           {{"spa", "lap1"}, "laps must have the same game, car and layout"},
           {{"s", "lap2"}, "unreadable lap trace"},
           {{"s", "lap3"}, "missing or oversized lap data"},
           {{"s", "lap4"}, "invalid or excessive trace data"},
           {{"s", "lap5"}, "distance alignment requires ordered lap distance"},
       }) {
    query.laps[1] = lap;
    EXPECT_EQ(error_of(multilap::load_laps(store, query)), expected);
  }
}

}  // namespace
}  // namespace corvane::storage
