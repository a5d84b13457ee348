/*
 * Drives the live-session writers in the order a session would use them, repeating or breaking
 * single steps, and reads the rows back. The cases centre on what a second write may overwrite,
 * and on a failed one leaving no partial lap behind.
 */
#include "storage/live_session.h"

#include <gmock/gmock.h>

#include "base/file.h"
#include "storage/laps.h"
#include "storage/session_edit.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

using LiveSessionTest = StoreTest;

TEST_F(LiveSessionTest, CompletesAMinimalRowAndKeepsWhatLaterUpdatesLack) {
  EXPECT_TRUE(must(ensure_session_row(store, "s")));
  EXPECT_FALSE(must(ensure_session_row(store, "s")));
  // Replaces the current time with a value that neither update brings, so a start that was
  // overwritten would show.
  run("UPDATE sessions SET started_ms = 5");
  must(upsert_session(store, "s", {0, "BMW M4", "ACC", "Spa"}));
  must(upsert_session(store, "s", {7, "BMW M2", std::nullopt, "Imola"}));

  const StoredSession session = must(require_session(store, "s"));
  EXPECT_EQ(session.started_ms, 5);
  EXPECT_EQ(session.car_name, "BMW M2");
  EXPECT_EQ(session.category, "ACC");
  // The car is now the M2, but the context still comes from the first identity, since only an
  // empty one is filled in.
  EXPECT_EQ(session.context.car_key, "acc:car:bmw m4");
}

TEST_F(LiveSessionTest, ACaptureDoesNotUndoTheUsersContext) {
  add_session("s");
  // Editing the session makes its context the user's own, which the capture below must not
  // displace.
  must(update_session_meta(store, "s", {.session_type = games::SessionType::practice}));
  auto captured = monza_race();
  captured.car_key = "acc:car:other";
  must(update_session_context(store, "s", captured));

  EXPECT_EQ(must(require_session(store, "s")).context.car_key, monza_race().car_key);
  EXPECT_EQ(must(read_captured_context(store, "s")), captured);
}

TEST_F(LiveSessionTest, FollowsTheRecordingsSizeWhileTheFileExists) {
  const Path recording = folder / "a.gt7rec";
  must(ensure_session_row(store, "s"));
  must(set_recording(store, "s", recording.string()));
  // The file does not exist yet, so the path is linked without a size.
  EXPECT_EQ(must(require_session(store, "s")).recording_bytes, std::nullopt);

  must(write_file(recording, "12345"));
  must(set_recording_bytes(store, "s"));
  // With the file gone, closing cannot measure it and must keep the 5 bytes stored before.
  must(remove_file(recording));
  must(close_session(store, "s"));
  EXPECT_EQ(must(require_session(store, "s")).recording_bytes, 5);
}

TEST_F(LiveSessionTest, StoringALapAgainReplacesItAndKeepsItsBlobs) {
  add_session("s");
  auto lap = clean_lap(4, 92050.25);
  const auto samples = steady_samples(30);
  const auto trace = steady_trace(92000, 10);
  add_lap("s", lap, {.samples = samples, .trace = &trace});
  // Without an id, the lap is recognised by its number and exact time, so it updates "lap4" and
  // keeps the blobs it does not bring. The new time further down matches nothing and makes a
  // second lap.
  lap.lap_id.clear();
  lap.valid = false;
  add_lap("s", lap);
  lap.time_ms = 83456;
  add_lap("s", lap);

  const auto laps = must(list_laps_with_blobs(store, "s"));
  ASSERT_EQ(laps.size(), 2U);
  EXPECT_EQ(laps[0].summary.lap_id, "lap4");
  EXPECT_FALSE(laps[0].summary.valid);
  EXPECT_TRUE(laps[0].samples && laps[0].trace);
  EXPECT_EQ(laps[1].summary.lap_id, "legacy:4:83456");
}

TEST_F(LiveSessionTest, AFailedLapLeavesNothingAndSaysWhetherToRetry) {
  EXPECT_TRUE(store_lap(store, "unknown", clean_lap(1, 90000), 1).error().is_permanent());

  add_session("s");
  const auto samples = steady_samples(5000);
  // SQLite does not lower the limit below the present size, so the store stays readable but cannot
  // grow. A full store may have room later, hence the error is not permanent.
  run("PRAGMA max_page_count = 1");
  EXPECT_FALSE(store_lap(store, "s", clean_lap(1, 90000), 1, {samples}).error().is_permanent());

  // The trigger rejects updates of the session, which come after the lap's insert. That no lap
  // remains shows that the insert was rolled back.
  run(R"sql(PRAGMA max_page_count = 1000;
      CREATE TRIGGER veto BEFORE UPDATE ON sessions BEGIN SELECT RAISE(ABORT, 'no'); END)sql");
  EXPECT_EQ(error_of(store_lap(store, "s", clean_lap(1, 90000), 1)), "no");
  EXPECT_EQ(count("stored_laps"), 0);

  run("DROP TRIGGER veto");
  add_lap("s", clean_lap(1, 90000), {samples});
  EXPECT_THAT(texts("SELECT lap_id FROM stored_laps"), ElementsAre("lap1"));
}

}  // namespace
}  // namespace corvane::storage
