#include "storage/sessions.h"

#include <gmock/gmock.h>

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

using SessionsTest = StoreTest;

TEST_F(SessionsTest, TravelsAsOneFlatObjectWithItsLapFigures) {
  add_session("s");
  auto cut = clean_lap(1, 80000);
  cut.valid = false;
  add_lap("s", cut);
  add_lap("s", clean_lap(2, 90000));
  run("UPDATE sessions SET ended_ms = 2000, last_activity_ms = 1900");

  EXPECT_EQ(json::write(must(get_session(store, "s"))),
            R"({"id":"s","startedMs":1000,"endedMs":2000,"carCode":0,"carName":"Ferrari 296",)"
            R"("category":null,"trackName":"Monza","source":"live","recordingPath":null,"laps":2,)"
            R"("bestLapMs":90000.0,"driver":null,"lastActivityMs":1900,"status":"closed",)"
            R"("gameId":"acc","carKey":"acc:car:ferrari 296","vehicleClassKey":null,)"
            R"("vehicleClassName":null,"trackKey":"acc:track:monza","sessionType":"race",)"
            R"("fuelUnit":"L","contextOrigin":"telemetry","title":"","notes":"","favorite":false,)"
            R"("excludedFromStats":false,"recordingBytes":null})");
}

TEST_F(SessionsTest, TheCatalogPrefersTheUsersOwnNewestSession) {
  add_session("old", 1);
  add_session("new", 2);
  add_session("shared", 3);
  add_session("shared spa", 4, games::context_keys(games::GameId::acc, 0, "BMW", "Spa"));
  add_session("unknown", 5, {});
  run("UPDATE sessions SET source = 'imported', driver = 'Ana' WHERE id LIKE 'shared%'");

  std::vector<std::pair<std::string, bool>> entries;
  for (const auto& entry : must(session_catalog(store))) {
    entries.emplace_back(entry.id, entry.own);
  }
  EXPECT_THAT(entries, ElementsAre(std::pair("new", true), std::pair("shared spa", false)));
}

TEST_F(SessionsTest, CountsASharedRecordingOnce) {
  EXPECT_EQ(storage_info(store), 0);
  add_session("a", 600);
  add_session("b", 1000);
  add_lap("a", clean_lap(1, 90000));
  run(R"sql(
      UPDATE sessions SET recording_path = 'shared', recording_bytes = started_ms;
      UPDATE stored_laps SET samples = zeroblob(500), trace = zeroblob(300), analysis = '{}')sql");
  EXPECT_EQ(storage_info(store), 1802);
}

}  // namespace
}  // namespace corvane::storage
