/*
 * Tests consent and queue together against a store, because each rule about who may capture shows
 * up as laps that appear in or vanish from the queue. Laps enter through the ordinary storing of a
 * lap, not by calling settle_lap_ranking directly. Tests look at the queue in two ways:
 * pending_times shows what a driver could submit now, while counting lap_rank_outbox also shows
 * rows that are hidden. Several tests set enabled_since_ms by SQL to get fixed times around the
 * start of capture.
 */
#include <gmock/gmock.h>

#include "base/clock.h"
#include "storage/maintenance.h"
#include "storage/ranking_consent.h"
#include "storage/ranking_outbox.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

// Each test starts with session "s" and driver 7 capturing under generation 3.
class RankingTest : public StoreTest {
 protected:
  RankingTest() {
    add_session("s");
    must(ranking_set_consent(store, driver, capturing));
  }

  // Sees driver 7's laps alone, and an empty result may mean either an empty queue or a hidden
  // one.
  std::vector<double> pending_times(int64_t generation = capturing.generation) {
    std::vector<double> times;
    for (const auto& record : must(ranking_pending_payloads(store, driver, generation, 50))) {
      times.push_back(record.time_ms);
    }
    return times;
  }

  static constexpr int64_t driver = 7;
  static constexpr RankingConsent capturing{.generation = 3, .enabled = true};
};

TEST_F(RankingTest, QueuesALapUntilItIsAcknowledged) {
  // The constructor set the start to the current time, which would shut out laps completed at 499
  // to 600. Moving it to 500 puts lap 1 just before the boundary and lap 2 on it.
  run("UPDATE lap_ranking_consents SET enabled_since_ms = 500");
  must(store_lap(store, "s", clean_lap(1, 70000), 499));
  must(store_lap(store, "s", clean_lap(2, 83456.789), 500));
  // Slower than the queued 83456.789, so the payload below must keep that time and completedMs
  // 500.
  must(store_lap(store, "s", clean_lap(2, 85000), 600));
  must(delete_session(store, "s"));

  EXPECT_EQ(json::write(must(ranking_pending_payloads(store, driver, 3, 50))),
            R"([{"sourceSessionId":"s","lapId":"lap2","completedMs":500,"timeMs":83456.789,)"
            R"("gameId":"acc","trackKey":"acc:track:monza","trackName":"Monza",)"
            R"("carKey":"acc:car:ferrari 296","carName":"Ferrari 296","vehicleClassKey":null,)"
            R"("vehicleClassName":null,"sessionType":"race","consentGeneration":3}])");
  must(ranking_ack(store, driver, 3, {"s", "lap2"}));
  EXPECT_EQ(count("lap_rank_outbox"), 0);
}

TEST_F(RankingTest, ALapThatStopsQualifyingLeavesTheQueue) {
  using Lap = session::LapSummary;
  // Each round first queues the lap clean, then stores the same lap spoiled. The check in between
  // proves that the lap was removed and not merely refused.
  for (const auto spoil : std::initializer_list<void (*)(Lap&)>{
           [](Lap& lap) { lap.valid = false; }, [](Lap& lap) { lap.estimated = true; },
           [](Lap& lap) { lap.rewinds = 1; }, [](Lap& lap) { lap.drift = true; }}) {
    Lap lap = clean_lap(1, 90000);
    add_lap("s", lap);
    EXPECT_THAT(pending_times(), ElementsAre(90000));
    spoil(lap);
    add_lap("s", lap);
    EXPECT_THAT(pending_times(), ElementsAre());
  }
}

TEST_F(RankingTest, OnlySessionsThatTheGameDescribedQualify) {
  // The blank car name tests the trimming, and '[1]' is valid JSON that is no session context. The
  // session is recreated each round so that changes do not add up.
  for (const char* change :
       {"source = 'imported'", "car_name = ' '", "track_name = 'Unknown Track'",
        "context = json_set(context, '$.contextOrigin', 'manual')",
        "context = json_set(context, '$.sessionType', 'unknown')",
        "context = json_set(context, '$.trackKey', ' ')", "context = '[1]'"}) {
    must(delete_session(store, "s"));
    add_session("s");
    must(store.execute(std::string("UPDATE sessions SET ") + change));
    add_lap("s", clean_lap(1, 90000));
    EXPECT_EQ(count("lap_rank_outbox"), 0) << change;
  }
}

TEST_F(RankingTest, KeepsADriversNewestThousandLaps) {
  // Driver 7 gets laps "1" to "1000" with created_ms equal to the number, and driver 8 one lap at
  // 0. Storing another lap gives driver 7 1001, so "1" goes; 1000 and driver 8's lap make 1001.
  // Below 3 that leaves "lap" at 0 and "2".
  run(R"sql(
      WITH RECURSIVE n(i) AS (VALUES (1) UNION ALL SELECT i + 1 FROM n WHERE i < 1000)
      INSERT INTO lap_rank_outbox SELECT 7, 3, 'old', i, i, '{}' FROM n;
      INSERT INTO lap_rank_outbox VALUES (8, 1, 'other', 'lap', 0, '{}'))sql");
  add_lap("s", clean_lap(1, 90000));
  EXPECT_EQ(count("lap_rank_outbox"), 1001);
  EXPECT_THAT(texts("SELECT lap_id FROM lap_rank_outbox WHERE created_ms < 3 ORDER BY created_ms"),
              ElementsAre("lap", "2"));
}

TEST_F(RankingTest, PausingHidesTheQueueAndANewGenerationEmptiesIt) {
  add_lap("s", clean_lap(1, 90000));
  must(ranking_disable_all(store));
  // Stored while paused, so it is never queued, unlike lap 1, which is only hidden.
  add_lap("s", clean_lap(2, 91000));
  EXPECT_THAT(pending_times(), ElementsAre());

  const int64_t while_paused_ms = now_ms() - 1;
  // A start of 1 would admit lap 3 if enabling kept it. Because the driver was paused, enabling
  // moves the start to now, after while_paused_ms, and just lap 1 reappears.
  run("UPDATE lap_ranking_consents SET enabled_since_ms = 1");
  must(ranking_set_consent(store, driver, capturing));
  must(store_lap(store, "s", clean_lap(3, 92000), while_paused_ms));
  EXPECT_THAT(pending_times(), ElementsAre(90000));

  // Enabling driver 8 switches driver 7 off but keeps the queued lap, hence no pending times and a
  // count of 1.
  must(ranking_set_consent(store, 8, capturing));
  EXPECT_THAT(pending_times(), ElementsAre());
  EXPECT_EQ(count("lap_rank_outbox"), 1);

  must(ranking_set_consent(store, driver, {.generation = 4, .enabled = true}));
  EXPECT_EQ(count("lap_rank_outbox"), 0);
}

TEST_F(RankingTest, ALateReplyCannotUndoAWithdrawal) {
  add_lap("s", clean_lap(1, 90000));
  must(ranking_set_consent(store, driver, {.generation = 3, .revocation_pending = true}));
  EXPECT_EQ(count("lap_rank_outbox"), 0);
  // The reply expects an enabled row under generation 3, but the row is now disabled and pending,
  // so it is ignored.
  EXPECT_FALSE(must(ranking_sync_consent(store, driver, capturing, 3, true)));
  EXPECT_EQ(must(ranking_revocation_generation(store, driver)), 3);

  must(ranking_complete_revocation(store, driver, 4));
  EXPECT_FALSE(must(ranking_revocation_pending(store, driver)));
  // Completion left generation 4, disabled and not pending, which is exactly what this expects.
  // Generation 5 then takes over.
  EXPECT_TRUE(must(ranking_sync_consent(store, driver, {.generation = 4}, 5, true)));
  add_lap("s", clean_lap(2, 91000));
  EXPECT_THAT(pending_times(5), ElementsAre(91000));

  EXPECT_EQ(error_of(ranking_set_consent(store, 0, capturing)), invalid_query);
  EXPECT_EQ(error_of(ranking_set_consent(store, driver, {.enabled = true})), invalid_query);
}

}  // namespace
}  // namespace corvane::storage
