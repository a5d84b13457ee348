/*
 * Checks what opening a store does to the file on disk: an old schema is copied and then migrated,
 * a newer store or a foreign file is refused unchanged, and a store in a folder that cannot be
 * written is only read. `Store::open` gives a bare connection and leaves the schema as found, so
 * the tests seed and inspect files with it, while `open` and `open_in_data_dir` bring the schema
 * up to date. The migration tests go the other way round: they fill a current store, strip it back
 * with the schema scripts, and compare its answers before and after reopening.
 */
#include "storage/store.h"

#include <chrono>
#include <future>
#include <thread>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/file.h"
#include "storage/history.h"
#include "storage/laps.h"
#include "storage/live_session.h"
#include "storage/schema.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

// Starts with a folder that holds no store, unlike `StoreTest`, so that each test decides what the
// first opening meets.
class OpeningTest : public ::testing::Test {
 protected:
  // Uses the bare `Store::open`, so a second call still meets the old tables. The connection ends
  // with the statement and cannot hold up the opening under test.
  void prepare(const char* sql) {
    must(must(Store::open(file, sqlite::Access::read_write)).execute_batch(sql));
  }

  // Lists the copies made ahead of a migration to the current schema. The extension must be
  // exactly ".db", which leaves out SQLite's side files: "x.db-wal" has the extension ".db-wal".
  std::vector<Path> copies() {
    std::vector<Path> files = list_folder(folder.path());
    std::erase_if(files, [](const Path& path) {
      const std::string prefix = fmt::format("gt7.pre-v{}-", schema_version);
      return !path.filename().string().starts_with(prefix) || path.extension() != ".db";
    });
    return files;
  }

  TempFolder folder;
  // Built from `folder`, so it has to be declared after it.
  Path file = folder / "gt7.db";
};

// A store at version 3, the highest of its two version rows, with the awkward rows a migration has
// to settle. The INSERT ... SELECT runs while `laps` holds one row, so it adds one lap for
// 'orphan', which has no session row; with the lap of a NULL session that makes three. Lap 3 of
// 'closed' has two sample blobs, and only the one at 83456 ms matches the lap's own time.
constexpr const char* legacy_store = R"sql(
    CREATE TABLE schema_version (version INTEGER NOT NULL);
    INSERT INTO schema_version VALUES (2), (3);
    CREATE TABLE sessions (id TEXT PRIMARY KEY, started_ms INTEGER NOT NULL, ended_ms INTEGER,
      car_code INTEGER NOT NULL DEFAULT 0, car_name TEXT NOT NULL DEFAULT '', category TEXT,
      track_name TEXT NOT NULL DEFAULT 'Unknown Track', source TEXT NOT NULL DEFAULT 'live',
      recording_path TEXT);
    INSERT INTO sessions VALUES ('closed', 10, 20, 0, 'BMW M4', 'ACC', 'Spa', 'live', NULL),
                                ('open', 30, NULL, 0, '', NULL, 'Spa', 'live', 'missing');
    CREATE TABLE laps (session_id TEXT, lap INTEGER, time_ms REAL, valid INTEGER, data TEXT);
    CREATE TABLE lap_samples (session_id TEXT, lap INTEGER, time_ms REAL, samples BLOB);
    INSERT INTO laps VALUES ('closed', 3, 83456, 1, '{"number":3,"timeMs":83456.0,"estimated":false,
      "valid":true,"avgSpeed":1,"maxSpeed":2,"fullThrottlePct":0,"brakingPct":0,"coastingPct":0,
      "offTrackEvents":0,"sectorTimes":[],"hasSamples":true}');
    INSERT INTO laps SELECT 'orphan', lap, time_ms, valid, data FROM laps;
    INSERT INTO laps VALUES (NULL, 1, 1, 1, '{}');
    INSERT INTO lap_samples VALUES ('closed', 3, 83456, x'0102'), ('closed', 3, 90000, x'ff');)sql";

TEST_F(OpeningTest, MigratesAnOldStoreOnceAfterCopyingIt) {
  prepare(legacy_store);
  // Five bytes, which the migration has to measure from the file: `recording_bytes` is expected to
  // be 5 below.
  must(write_file(folder / "recording", "12345"));
  must(must(Store::open(file, sqlite::Access::read_write))
           .execute("UPDATE sessions SET recording_path = ?1 WHERE id = 'closed'",
                    (folder / "recording").string()));
  // The first opening migrates; the second finds the current schema and must not copy the file
  // again.
  must(open(file));
  Store store = must(open(file));

  ASSERT_EQ(copies().size(), 1U);
  // All three old laps are in the copy, even the one without a session, so it was taken before the
  // migration touched anything.
  EXPECT_EQ(must(must(Store::open(copies()[0], sqlite::Access::read_only))
                     .value<int>("SELECT COUNT(*) FROM laps")),
            3);
  // The rows 2 and 3 give way to a single row.
  EXPECT_THAT(must(store.values<int>("SELECT version FROM schema_version")),
              ElementsAre(schema_version));
  EXPECT_FALSE(must(table_exists(store, "laps")));

  const auto laps = must(list_laps_with_blobs(store, "closed"));
  ASSERT_EQ(laps.size(), 1U);
  // The old lap had no id, so one is made from its number and time. Its samples are x'0102', not
  // the x'ff' stored for 90000 ms.
  EXPECT_EQ(laps[0].summary.lap_id, "legacy:3:83456.0");
  EXPECT_EQ(laps[0].samples, Bytes({1, 2}));

  const StoredSession closed = must(require_session(store, "closed"));
  EXPECT_EQ(closed.status, "closed");
  // The old row has no such column; 20 is the session's end.
  EXPECT_EQ(closed.last_activity_ms, 20);
  EXPECT_EQ(closed.recording_bytes, 5);
  EXPECT_EQ(closed.context.track_key, "acc:track:spa");
  EXPECT_EQ(closed.context.context_origin, "legacy");
  // The lap without a session row is kept by giving it a session.
  EXPECT_EQ(must(require_session(store, "orphan")).laps, 1);

  // Migrating does not end a session that was left open; `mark_interrupted_sessions` does. Its end
  // becomes 30, its own start, as the old row holds no later time.
  EXPECT_EQ(must(require_session(store, "open")).status, "open");
  must(mark_interrupted_sessions(store));
  EXPECT_EQ(must(require_session(store, "open")).status, "interrupted");
  EXPECT_EQ(must(require_session(store, "open")).ended_ms, 30);
  EXPECT_EQ(must(require_session(store, "closed")).status, "closed");
}

TEST_F(OpeningTest, AFailedMigrationChangesNothing) {
  prepare(legacy_store);
  // This text is not JSON, so the migration fails on a row after the schema work has a reason to
  // start. Version, tables and rows must then all be as before.
  prepare("UPDATE laps SET data = 'damaged' WHERE session_id = 'orphan'");
  EXPECT_FALSE(open(file));

  // A bare connection, because `open` would try the migration again.
  Store store = must(Store::open(file, sqlite::Access::read_write));
  EXPECT_EQ(must(read_schema_version(store)), 3);
  EXPECT_FALSE(must(table_exists(store, "stored_laps")));
  EXPECT_EQ(must(store.value<int>("SELECT COUNT(*) FROM laps")), 3);
}

TEST_F(OpeningTest, LeavesANewerStoreAndAForeignFileUntouched) {
  // The current version is present too, so the test also shows that the highest row decides and
  // not the first.
  prepare(fmt::format("CREATE TABLE schema_version (version); INSERT INTO schema_version VALUES "
                      "({}), ({})",
                      schema_version, schema_version + 1)
              .c_str());
  // The whole file is compared, so even a changed header byte would show.
  const std::string before = must(read_file(file));
  EXPECT_EQ(error_of(open(file)), written_by_newer_version);
  EXPECT_EQ(must(read_file(file)), before);

  must(write_file(file, "these are not the bytes of a database"));
  EXPECT_EQ(error_of(open(file)), "file is not a database");
  EXPECT_EQ(must(read_file(file)), "these are not the bytes of a database");
}

// Every request opens the store, so an opening that meets the storage thread's lock must wait
// for it rather than fail with "database is locked".
// A folder that cannot be written still shows its history, as it stands, and says why nothing new
// can be saved in it; a store that would have to be migrated there is refused and left alone.
TEST_F(OpeningTest, ReadsAStoreWhereItCannotBeWrittenAndChangesNothing) {
  {
    // The block closes this connection before the folder listing is taken and the folder is made
    // read-only.
    Store seeded = must(open(file));
    must(upsert_session(seeded, "s", {.track_name = "Spa"}));
  }
  must(create_folder(folder / "old"));
  const Path old_file = folder / "old/gt7.db";
  must(must(Store::open(old_file, sqlite::Access::read_write)).execute_batch(legacy_store));
  const std::vector<Path> before = list_folder(folder.path());
  // Checked while the folder is still writable, so that the reason found later is known to come
  // from `ReadOnlyFolder`.
  EXPECT_FALSE(why_read_only(file));

  // Lives to the end of the test body, and so gives write access back before the fixture removes
  // `folder`.
  const ReadOnlyFolder read_only(folder.path());
  if (!read_only.made()) {
    GTEST_SKIP() << "the folder could not be made read-only";
  }
  ASSERT_TRUE(why_read_only(file));
  Store store = must(open(file));
  EXPECT_TRUE(store.read_only());
  EXPECT_THAT(must(store.values<std::string>("SELECT id || ' ' || track_name FROM sessions")),
              ElementsAre("s Spa"));
  EXPECT_FALSE(upsert_session(store, "t", {}));
  EXPECT_EQ(error_of(open(old_file)),
            "this history was saved by an older version and cannot be updated where it is: " +
                *why_read_only(file));
  // Neither a copy nor one of SQLite's side files may appear beside the store.
  EXPECT_EQ(list_folder(folder.path()), before);
  EXPECT_TRUE(copies().empty());
}

TEST_F(OpeningTest, WaitsForAnotherConnectionsLock) {
  // An old store makes the opening migrate, which needs the write lock that `holder` takes.
  prepare(legacy_store);
  Store holder = must(Store::open(file, sqlite::Access::read_write));
  must(holder.execute_batch("BEGIN EXCLUSIVE"));
  auto opening = std::async(std::launch::async, [&] { return error_of(open(file)); });
  // Gives the other thread time to run into the lock before it is released.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  must(holder.execute_batch("COMMIT"));
  EXPECT_EQ(opening.get(), "(no error)");
}

// No file exists yet, so the eight openings compete to create the schema. Creating is not
// migrating, and no copy may be left behind.
TEST_F(OpeningTest, ManyThreadsCanBeTheFirstToOpen) {
  std::vector<std::future<std::string>> openings;
  for (int i = 0; i < 8; ++i) {
    openings.push_back(std::async(std::launch::async, [&] { return error_of(open(file)); }));
  }
  for (auto& opening : openings) {
    EXPECT_EQ(opening.get(), "(no error)");
  }
  EXPECT_TRUE(copies().empty());
}

using MigrationTest = StoreTest;

// What schema 16 lacked: the totals of the sessions and their recordings, and their triggers.
constexpr const char* schema_16 = R"sql(
    DROP TRIGGER storage_totals_insert;
    DROP TRIGGER storage_totals_delete;
    DROP TRIGGER storage_totals_update;
    DROP TABLE recording_sizes;
    DROP TABLE storage_totals;
    UPDATE schema_version SET version = 16;)sql";

// What schema 15 lacked besides: the index that the history's filters read.
constexpr const char* schema_15 = R"sql(
    DROP INDEX sessions_history;
    UPDATE schema_version SET version = 15;)sql";

// What schema 14 lacked besides: the index of the recordings' sizes.
constexpr const char* schema_14 = R"sql(
    DROP INDEX sessions_recordings;
    UPDATE schema_version SET version = 14;)sql";

// What schema 13 lacked besides: each combination of game, car and track with its representative,
// and the triggers that keep them.
constexpr const char* schema_13 = R"sql(
    DROP TRIGGER session_combinations_insert;
    DROP TRIGGER session_combinations_delete;
    DROP TRIGGER session_combinations_update;
    DROP TABLE session_combinations;
    UPDATE schema_version SET version = 13;)sql";

// What schema 12 lacked besides: the length of each trace blob, and the index that holds it.
constexpr const char* schema_12 = R"sql(
    DROP INDEX stored_laps_stamped_analyses;
    CREATE INDEX stored_laps_analyses ON stored_laps (session_id, trace_points, analysis)
      WHERE analysis IS NOT NULL;
    ALTER TABLE stored_laps DROP COLUMN trace_bytes;
    UPDATE schema_version SET version = 12;)sql";

// What schema 11 lacked besides: the index that reads the analyses of a session without its
// blobs.
constexpr const char* schema_11 = R"sql(
    DROP INDEX stored_laps_analyses;
    UPDATE schema_version SET version = 11;)sql";

// What schema 10 lacked besides: each session's count of laps and best lap on its row.
constexpr const char* schema_10 = R"sql(
    ALTER TABLE sessions DROP COLUMN lap_count;
    ALTER TABLE sessions DROP COLUMN best_lap_ms;
    UPDATE schema_version SET version = 10;)sql";

// What schema 9 lacked besides: the count of a trace's points and two indexes.
constexpr const char* schema_9 = R"sql(
    DROP INDEX sessions_catalog;
    DROP INDEX stored_laps_valid_time;
    ALTER TABLE stored_laps DROP COLUMN trace_points;
    UPDATE schema_version SET version = 9;)sql";

TEST_F(MigrationTest, BringsUpAStoreOfSchema9WithTheSameAnswers) {
  // Differs from the other sessions in its track key alone, which is enough to make a combination
  // of its own.
  games::SessionContext spa = monza_race();
  spa.track_key = "acc:track:spa";
  add_session("own", 1000);
  add_session("imported", 3000);
  add_session("spa", 2000, spa);
  run("UPDATE sessions SET source = 'imported', driver = 'Ana' WHERE id = 'imported'");
  // Two sessions share one recording, which counts once, at 700 bytes. With the 50 bytes of the
  // imported session the total is 750.
  run("UPDATE sessions SET recording_path = 'own.rec', recording_bytes = 700 WHERE id = 'own'");
  run("UPDATE sessions SET recording_path = 'own.rec', recording_bytes = 600 WHERE id = 'spa'");
  run("UPDATE sessions SET recording_bytes = 50 WHERE id = 'imported'");
  // 1801 points over 90000 ms lie 50 ms apart; 100 points lie about 909 ms apart.
  const auto dense = steady_trace(90000, 1801);
  const auto sparse = steady_trace(90000, 100);
  const auto samples = steady_samples(1801);
  // A made-up length: the traces run to 4500 m, so 1234 marks an analysis that was read back as
  // stored.
  const analysis::LapAnalysis stored{.time_ms = 90000, .valid = true, .length_m = 1234};
  add_lap("own", clean_lap(1, 90000), {samples, &dense, &stored});
  add_lap("own", clean_lap(2, 89000), {samples, &sparse, &stored});
  // The fastest lap of the session, but not a valid one.
  auto invalid = clean_lap(3, 80000);
  invalid.valid = false;
  add_lap("own", invalid, {samples, &dense, &stored});
  add_analysed_lap("spa", 1, dense);
  const SessionQuery search{.filters = {.search = "MONZA", .origin = "own"}, .limit = 1};
  // Captures `store` by reference, so after the reopening the same call asks the migrated store.
  const auto answers = [&] {
    return json::write(listed_sessions(store)) + json::write(must(session_catalog(store))) +
           json::write(must(history::query_sessions(store, search))) +
           json::write(must(list_lap_analyses(store, "own"))) +
           std::to_string(recordings_bytes(store)) + " " +
           std::to_string(must(count_sessions(store)));
  };
  const std::string before = answers();
  EXPECT_TRUE(before.ends_with("750 3")) << before;

  // The order matters, as each script undoes one version and relies on the newer ones being
  // undone. `schema_12` puts back the index `stored_laps_analyses` that `schema_11` drops, and
  // while that index names `trace_points`, SQLite would refuse to let `schema_9` drop the column.
  run(schema_16);
  run(schema_15);
  run(schema_14);
  run(schema_13);
  run(schema_12);
  run(schema_11);
  run(schema_10);
  run(schema_9);
  store = must(open_in_data_dir(folder.path()));
  EXPECT_EQ(must(read_schema_version(store)), schema_version);
  // The four laps are three of "own" and one of "spa". The migration leaves their stamps NULL
  // rather than reading every blob.
  EXPECT_EQ(count("stored_laps WHERE trace_points IS NULL AND trace_bytes IS NULL"), 4);
  EXPECT_EQ(answers(), before);
  // Laps stored from now on stamp their traces; the older ones are checked against their blobs.
  add_lap("own", clean_lap(4, 90000), {samples, &dense, &stored});
  EXPECT_EQ(count("stored_laps WHERE trace_points = 1801 AND trace_bytes = length(trace)"), 1);
  // `sqlite_master` lists tables, indexes and triggers alike, so one query shows that all came
  // back. `stored_laps_analyses` must be absent, its place taken by the stamped index.
  EXPECT_THAT(
      texts("SELECT name FROM sqlite_master WHERE name LIKE 'session%' "
            "OR name LIKE 'stored_laps_%' ORDER BY name"),
      ElementsAre("session_combinations", "session_combinations_delete",
                  "session_combinations_insert", "session_combinations_update", "session_events",
                  "session_events_session_time", "session_observations", "session_setups",
                  "sessions", "sessions_catalog", "sessions_context", "sessions_history",
                  "sessions_recordings", "sessions_started", "stored_laps_session",
                  "stored_laps_stamped_analyses", "stored_laps_valid_time"));
}

// A backup's copy of the store has no triggers; put in place of the store by hand, it keeps its
// schema number and a catalogue and totals that no write would update.
TEST_F(MigrationTest, RebuildsTheCatalogueOfACopyWithoutTriggersWithoutCopyingIt) {
  add_session("kept", 1000);
  add_session("newer", 2000);
  const Path copy = folder / "backup.db";
  must(write_backup_copy(store, copy));
  // From here the fixture's helpers work on the copy. A bare connection keeps the triggers
  // missing.
  store = must(Store::open(copy, sqlite::Access::read_write));
  run("UPDATE sessions SET recording_bytes = 300 WHERE id = 'kept'");
  run("DELETE FROM sessions WHERE id = 'newer'");
  EXPECT_FALSE(must(has_own_triggers(store)));
  // One of two sessions is gone, yet the stored total still says 2: without triggers the deletion
  // did not reach it.
  EXPECT_EQ(must(count_sessions(store)), 2);

  store = must(open(copy));
  EXPECT_TRUE(must(has_own_triggers(store)));
  EXPECT_EQ(must(session_catalog(store)).at(0).id, "kept");
  EXPECT_EQ(must(count_sessions(store)), 1);
  EXPECT_EQ(recordings_bytes(store), 300);
  // Deleting after the rebuild shows that the new triggers work, not just that the totals were
  // counted afresh once.
  run("DELETE FROM sessions");
  EXPECT_TRUE(must(session_catalog(store)).empty());
  EXPECT_EQ(must(count_sessions(store)), 0);
  EXPECT_EQ(recordings_bytes(store), 0);
  // The schema number was already current, so nothing was migrated and no copy was due.
  for (const Path& file : list_folder(folder.path())) {
    EXPECT_EQ(file.filename().string().find(".pre-v"), std::string::npos) << file;
  }
}

TEST_F(MigrationTest, CountsEachSessionsLapsOntoItsRowFromSchema10) {
  add_session("fast", 1000);
  add_session("invalid", 2000);
  add_session("empty", 3000);
  add_lap("fast", clean_lap(1, 90000));
  add_lap("fast", clean_lap(2, 88000));
  auto invalid = clean_lap(1, 80000);
  invalid.valid = false;
  add_lap("invalid", invalid);
  const std::string before = json::write(listed_sessions(store));

  // Run alone, so the store says 10 but still has the tables and indexes of later versions; the
  // migration has to cope with finding them there.
  run(schema_10);
  EXPECT_EQ(must(read_schema_version(store)), 10);
  store = must(open_in_data_dir(folder.path()));
  EXPECT_EQ(must(read_schema_version(store)), schema_version);
  // An invalid lap is counted but sets no best time. COALESCE is needed because joining NULL to
  // text would make the whole text NULL.
  EXPECT_THAT(texts("SELECT id || ' ' || lap_count || ' ' || COALESCE(best_lap_ms, '-') "
                    "FROM sessions ORDER BY id"),
              ElementsAre("empty 0 -", "fast 2 88000.0", "invalid 1 -"));
  EXPECT_EQ(json::write(listed_sessions(store)), before);
  // The migrated store keeps them true from then on.
  add_lap("empty", clean_lap(1, 99000));
  EXPECT_EQ(must(require_session(store, "empty")).laps, 1);
}

}  // namespace
}  // namespace corvane::storage
