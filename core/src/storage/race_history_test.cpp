/*
 * Checks the order and limits of stored race events, the all-or-nothing update, and the rules for
 * replacing and cleaning an observation. Each test writes through `store_race_update` and reads
 * back through the fixture's `history`, on a session that the constructor creates because updates
 * need its row.
 */
#include "storage/race_history.h"

#include <gmock/gmock.h>

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

using session::SessionEventKind;

class RaceHistoryTest : public StoreTest {
 protected:
  RaceHistoryTest() { add_session("s"); }

  static session::SessionEvent event(std::string id, int64_t at_ms,
                                     SessionEventKind kind = SessionEventKind::lap_completed) {
    return {.id = std::move(id), .at_ms = at_ms, .kind = kind};
  }

  RaceHistory history(uint32_t limit = 100) {
    return must(session_events_and_observation(store, "s", limit));
  }
};

TEST_F(RaceHistoryTest, GivesTheLatestEventsOldestFirst) {
  session::RaceUpdate update;
  for (int i = 0; i < 700; ++i) {
    // Integer division gives three events to most times, so the expected order also depends on
    // insertion order.
    update.events.push_back(event(std::to_string(i), i / 3));
  }
  // Repeats a stored id with a later time. If it replaced the first, it would appear as the latest
  // event.
  update.events.push_back(event("0", 9999));
  must(store_race_update(store, "s", update));

  const RaceHistory latest = history(10'000);
  EXPECT_EQ(latest.total_events, 700U);
  // Of 700 events the last 500 remain, so the range starts at 200; `end() - 1` leaves out the
  // repeated one.
  EXPECT_EQ(latest.events, std::vector(update.events.begin() + 200, update.events.end() - 1));
  EXPECT_EQ(history(0).events.size(), 1U);
}

TEST_F(RaceHistoryTest, ABlankEventIdRefusesTheWholeUpdate) {
  // The good event comes first, so the zero total below shows that it was undone and not merely
  // never reached.
  EXPECT_EQ(error_of(store_race_update(store, "s", {{event("a", 1), event(" ", 2)}})),
            "race event id is empty");
  EXPECT_EQ(history().total_events, 0U);
}

TEST_F(RaceHistoryTest, AnObservationOfTheSameTimeWinsOnlyWithTheFirstSessionEnd) {
  std::vector<uint32_t> stored_positions;
  uint32_t position = 0;
  // The update at 50 is older and loses. Of those at 100, the plain repeat loses, the fourth wins
  // with the first session end, and the fifth loses because an end is stored already. 101 is newer
  // and wins without one.
  for (const auto& [at_ms, ends] :
       {std::pair{100, false}, {50, false}, {100, false}, {100, true}, {100, true}, {101, false}}) {
    session::RaceUpdate update{.observation = {{.observed_at_ms = at_ms, .position = ++position}}};
    if (ends) {
      // Ids differ between updates, so the second end is a new event and not an ignored duplicate.
      update.events = {event(std::to_string(position), at_ms, SessionEventKind::session_ended)};
    }
    must(store_race_update(store, "s", update));
    stored_positions.push_back(history().observation.value().position.value());
  }
  EXPECT_THAT(stored_positions, ElementsAre(1, 1, 1, 4, 4, 6));
}

TEST_F(RaceHistoryTest, StoresObservationsWithoutImpossibleValues) {
  const session::RaceObservation reported{.position = 1001,
                                          .standings = {{.position = 0, .gap_ms = 0.0},
                                                        {.position = 1000, .gap_ms = -1.0},
                                                        {.position = 1001}},
                                          .is_final = true,
                                          .provenance = "elsewhere"};
  // The impossible overall position is cleared, while a standings entry at 1001 is removed whole.
  // A negative gap is cleared but its entry stays, and position 0, position 1000 and a gap of 0
  // are kept.
  const session::RaceObservation expected{
      .standings = {{.position = 0, .gap_ms = 0.0}, {.position = 1000}},
      .provenance = "normalizedTelemetry"};
  must(store_race_update(store, "s", {.observation = reported}));
  EXPECT_EQ(history().observation, expected);
}

}  // namespace
}  // namespace corvane::storage
