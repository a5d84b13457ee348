/*
 * Runs the whole engine in a test rig, then reads the store to see which sessions and laps were
 * written. The tests connect a game, let it drive, and compare the stored rows with what the
 * engine last published or with texts the test fed in. A session reaches the store only once the
 * car is on the track, so driving has to come before reading.
 */
#include "engine/bookkeeper.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "engine/testing/rig.h"
#include "storage/laps.h"
#include "storage/race_history.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::engine {
namespace {

using corvane::testing::must;
using games::GameId;
using ::testing::IsEmpty;
using testing::Rig;
using ::testing::SizeIs;

TEST(Bookkeeper, StoresAGt7SessionFromFirstLapToDisconnect) {
  Rig rig;
  rig.connect_gt7();
  rig.drive_laps(3);
  rig.command(Disconnect{});
  EXPECT_EQ(rig.events.latest().frame.cap, 0);
  EXPECT_EQ(rig.events.latest().frame.values[slot::session_source], 0);

  storage::Store store = rig.store();
  const auto ended = rig.events.notices<notice::SessionEnded>();
  ASSERT_THAT(ended, SizeIs(1));
  EXPECT_EQ(ended[0].laps, 3U);

  const storage::StoredSession session = must(storage::require_session(store, ended[0].session_id));
  EXPECT_EQ(session.status, "closed");
  EXPECT_EQ(session.car_name, rig.events.latest().meta.at("vehicle.carName"));
  EXPECT_TRUE(storage::names_game_car_and_track(session.context));

  std::vector<double> stored_times;
  for (const storage::StoredLap& lap : must(storage::list_laps_with_blobs(store, session.id))) {
    EXPECT_TRUE(lap.samples && lap.trace);
    stored_times.push_back(lap.summary.time_ms);
  }
  // The comparison is exact: a lap stored out of order, or a time rounded on its way to the store,
  // fails it.
  EXPECT_EQ(stored_times, rig.lap_times());

  const auto race = must(storage::session_events_and_observation(store, session.id, 100));
  EXPECT_THAT(race.events, SizeIs(5)) << "the start, three laps and the end";
}

TEST(Bookkeeper, StoresWhatAnotherGameSaysOfItself) {
  Rig rig;
  rig.connect_game(GameId::acc, [](games::Sample& sample) {
    sample.meta = {{"vehicle.carName", "Porsche 963"},
                   {"vehicle.class", " Hypercar / LMH "},
                   {"session.trackName", "Monza"},
                   {"session.type", "qualifying"},
                   {"car.setup", R"([{"key":"wing","value":7},["bias",56.5]])"}};
  });
  rig.drive_laps(1);
  // No manufacturer is among the texts sent, so the engine has to work it out; the car name begins
  // with it.
  EXPECT_EQ(rig.events.latest().meta.at("vehicle.manufacturer"), "Porsche");
  EXPECT_EQ(rig.events.latest().meta.at("vehicle.category"), "Hypercar / LMH");
  EXPECT_FALSE(rig.events.latest().standings.empty());

  storage::Store store = rig.store();
  const storage::StoredSession session = corvane::testing::listed_sessions(store).at(0);
  EXPECT_EQ(session.category, "ACC");
  EXPECT_EQ(session.track_name, "Monza");
  EXPECT_EQ(session.context.session_type, games::SessionType::qualifying);
  // The key comes from the trimmed class in lower case. The space, the slash and the second space
  // each become a dash of their own, which gives three in a row.
  EXPECT_EQ(session.context.vehicle_class_key, "acc:class:hypercar---lmh");
  // One item was sent as an object and the other as an array of key and value; both have to be
  // read alike.
  const std::vector<games::SetupItem> setup{{"wing", 7}, {"bias", 56.5}};
  EXPECT_EQ(must(storage::list_lap_summaries(store, session.id)).at(0).setup, setup);
}

TEST(Bookkeeper, GivesEachCarThatIsDrivenASessionOfItsOwn) {
  Rig rig;
  int32_t car_code = 1;
  bool on_track = false;
  // Both variables are captured by reference, so setting them later in the test changes the
  // samples that follow.
  rig.connect_game(GameId::forza, [&](games::Sample& sample) {
    sample.input.car_code = car_code;
    sample.input.on_track = on_track;
    // Without an official time, a lap is still waiting for one when the car changes.
    sample.input.last_lap_ms = 0;
    sample.input.official_last_lap.reset();
  });
  rig.tick(10);
  storage::Store store = rig.store();
  EXPECT_THAT(corvane::testing::listed_sessions(store), IsEmpty());

  on_track = true;
  // Copied now, because the change of car gives the engine a new session id.
  const std::string first_id = rig.engine.drive.session.session_id;
  // The bound keeps the loop from running forever if no lap ever comes to wait for its time.
  for (int ticks = 0; ticks < 10'000 && !rig.engine.drive.session.pending_lap; ++ticks) {
    rig.tick();
  }
  car_code = 2;
  rig.tick(10);

  store = rig.store();
  const auto first = must(storage::require_session(store, first_id));
  EXPECT_EQ(first.status, "closed");
  EXPECT_EQ(first.context.car_key, "forza:car:1");
  const auto second = must(storage::require_session(store, rig.engine.drive.session.session_id));
  EXPECT_EQ(second.status, "open");
  EXPECT_EQ(second.context.car_key, "forza:car:2");
}

}  // namespace
}  // namespace corvane::engine
