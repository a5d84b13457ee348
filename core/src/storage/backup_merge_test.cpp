/*
 * Merges snapshots of one store into a second and checks what arrives, what stays and what is
 * counted. The fixture's helpers fill the store being backed up; where a test needs rich local
 * data, it swaps the two stores, fills, and swaps back. Several tests merge twice, since a second
 * run must add nothing and count its records as skipped. The last test builds an old database by
 * hand instead of taking a snapshot.
 */
#include "storage/backup_merge.h"

#include "storage/race_history.h"
#include "storage/references.h"
#include "storage/schema.h"
#include "storage/sessions.h"
#include "storage/setup_library.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

constexpr std::string_view backup_id = "6f9619ff-8b86-4d11-b42d-00c04fc964ff";

// `store` is the one that was backed up; `local` is the one the backup is merged into.
class BackupMergeTest : public StoreTest {
 protected:
  // Replaces the copy of the call before, so a snapshot always shows the store as it is now.
  Path snapshot() {
    const Path copy = elsewhere_ / "backup.db";
    std::ignore = remove_file(copy);
    must(write_backup_copy(store, copy));
    return copy;
  }

  // Takes a new snapshot on each call, so changes made to the store between two merges reach the
  // second one.
  Result<BackupMergeSummary> merge(const std::map<std::string, std::string>& recordings = {}) {
    return import_backup_db(local, snapshot(), backup_id, recordings, target_ / "recordings");
  }

  std::vector<std::string> local_texts(std::string_view sql) {
    return must(local.values<std::string>(sql));
  }

  TempFolder elsewhere_;
  TempFolder target_;
  // Must stay below target_: members are built in the order of declaration, and this one needs the
  // folder's path. They are destroyed in reverse, so the store is closed before its folder goes.
  Store local = must(open_in_data_dir(target_.path()));
};

TEST_F(BackupMergeTest, StoresAnotherSessionOfTheSameIdAsideAndAddsNothingTheSecondTime) {
  add_session("s", 2000);
  add_lap("s", clean_lap(1, 90000));
  add_lap("s", clean_lap(2, 91000));
  add_session("t", 3000);
  // The same id with another start time, 1000 against 2000, makes this a different session, so the
  // backup's one has to be set aside.
  must(
      local.execute_batch("INSERT INTO sessions (id, started_ms, car_name, track_name, source) "
                          "VALUES ('s', 1000, 'Other', 'Spa', 'live')"));

  const BackupMergeSummary first = must(merge());
  const std::string aside = fmt::format("backup:{}:s", backup_id);
  EXPECT_EQ(first.sessions_added, 2U);
  EXPECT_EQ(first.laps_added, 2U);
  EXPECT_EQ(first.session_ids.at("s"), aside);
  EXPECT_EQ(first.session_ids.at("t"), "t");
  // The laps must follow their session to its new id and not join the local s.
  EXPECT_EQ(local_texts("SELECT session_id FROM stored_laps ORDER BY lap"),
            (std::vector<std::string>{aside, aside}));
  EXPECT_EQ(local_texts("SELECT car_name FROM sessions WHERE id = 's'"),
            std::vector<std::string>{"Other"});
  // The session set aside has two laps, and 90000 is the smaller of their times; the local s still
  // has none.
  EXPECT_EQ(local_texts("SELECT id || ' ' || lap_count || ' ' || COALESCE(best_lap_ms, '-') "
                        "FROM sessions ORDER BY id"),
            (std::vector<std::string>{aside + " 2 90000.0", "s 0 -", "t 0 -"}))
      << "the merged laps counted on their session's row";
  EXPECT_EQ(local_texts("SELECT id FROM session_combinations"), std::vector<std::string>{"t"})
      << "the newest of the merged sessions represents their combination";

  const BackupMergeSummary second = must(merge());
  EXPECT_EQ(second.sessions_added + second.laps_added + second.setups_added, 0U);
  // Two sessions and two laps, each found where the first merge put it.
  EXPECT_EQ(second.skipped, 4U);
  EXPECT_EQ(second.session_ids.at("s"), aside);
}

TEST_F(BackupMergeTest, RefusesASetupBeyondTheLibraryLimitAndLeavesTheStoreAsItWas) {
  add_session("s");
  for (int i = 0; i < 2; ++i) {
    must(setups::add_setup(store,
                           {"s", fmt::format("backed up {}", i), "", false, {{"Toe", 1.0 + i}}}));
  }
  {
    // The fixture's helpers write to the member called store, so for this block the local store
    // takes its place.
    std::swap(store, local);
    add_session("l");
    // With the backup's two setups, these 499 would make 501.
    for (int i = 0; i < 499; ++i) {
      must(setups::add_setup(store,
                             {"l", fmt::format("local {}", i), "", false, {{"Toe", 10.0 + i}}}));
    }
    std::swap(store, local);
  }
  EXPECT_EQ(error_of(merge()), "setup library limit or identity is invalid");
  // Still 499, so nothing the merge may have inserted before the refusal remains. The session s is
  // absent as well, as the next check shows.
  EXPECT_EQ(local_texts("SELECT COUNT(*) || '' FROM setup_library"),
            std::vector<std::string>{"499"});
  EXPECT_EQ(local_texts("SELECT id FROM sessions"), std::vector<std::string>{"l"});
}

TEST_F(BackupMergeTest, PointsSessionsAtTheirRestoredRecordingsAndFillsTheirSizes) {
  add_session("r");
  run("UPDATE sessions SET recording_path = 'recordings/a.gt7rec' WHERE id = 'r'");
  // Lies elsewhere than the path in the backup. The map given to merge is keyed by the path
  // exactly as the backup's row holds it.
  const Path restored = target_ / "recordings/imported/x/a.gt7rec";
  must(create_folder(restored.parent_path()));
  must(write_file(restored, "12345"));
  must(merge({{"recordings/a.gt7rec", restored.string()}}));
  // The five bytes written above appear as the size, which the merge read from the file itself.
  EXPECT_EQ(local_texts("SELECT recording_path || ' ' || recording_bytes FROM sessions"),
            std::vector<std::string>{restored.string() + " 5"});
  EXPECT_EQ(must(count_sessions(local)), 1);
  EXPECT_EQ(recordings_bytes(local), 5);
}

TEST_F(BackupMergeTest, GivesRecordsWhoseIdsAreTakenLocallyTheirBackupIds) {
  add_session("s");
  add_analysed_lap("s", 1, steady_trace(90000, 100));
  const SavedSetup setup =
      must(setups::add_setup(store, {"s", "backed up", "", false, {{"Toe", 1.0}}}));
  must(setups::assign_session_setup(store, "s", setup.id));
  const auto reference = must(save_reference(store, "s", "lap1", "best"));
  session::RaceUpdate update;
  update.events.push_back({.id = "e1", .at_ms = 5});
  must(store_race_update(store, "s", update));
  {
    std::swap(store, local);
    add_session("l");
    add_analysed_lap("l", 1, steady_trace(91000, 100));
    // Another setup and another reference under the ids of the backed-up ones.
    must(setups::add_setup(store, {"l", "local", "", false, {{"Toe", 2.0}}}));
    // Changes the id column and the id inside the payload together, so the row stays consistent
    // and only its contents differ from the backed-up setup.
    run(fmt::format("UPDATE setup_library SET id = '{0}', data = json_set(data, '$.id', '{0}')",
                    setup.id)
            .c_str());
    must(save_reference(store, "l", "lap1", "local best"));
    run(fmt::format("UPDATE saved_reference_laps SET id = '{}'", reference.id).c_str());
    std::swap(store, local);
  }
  const BackupMergeSummary first = must(merge());
  EXPECT_EQ(first.setups_added, 1U);
  EXPECT_EQ(first.references_added, 1U);
  EXPECT_EQ(first.events_added, 1U);
  const std::string aside = fmt::format("backup:{}:{}", backup_id, setup.id);
  // The copy of the setup inside the session's row must carry the new id too, or it would point at
  // the local setup with Toe 2.0.
  EXPECT_EQ(local_texts("SELECT json_extract(data, '$.setup.id') FROM session_setups"),
            std::vector<std::string>{aside});
  EXPECT_EQ(local_texts("SELECT id FROM saved_reference_laps WHERE session_id = 's'"),
            std::vector<std::string>{fmt::format("backup:{}:{}", backup_id, reference.id)});
  const BackupMergeSummary second = must(merge());
  EXPECT_EQ(second.setups_added + second.sessions_added + second.laps_added +
                second.references_added + second.events_added,
            0U);
  // One each for the library setup, session, lap, reference, event and session setup.
  EXPECT_EQ(second.skipped, 6U);
}

// So that their analyses are found fresh without decoding their traces again. The count comes
// from the blob, not from the backup, which may lack it or be wrong.
TEST_F(BackupMergeTest, CountsTheTracePointsOfTheLapsItMerges) {
  add_session("s");
  add_analysed_lap("s", 1, steady_trace(90000, 100));
  add_analysed_lap("s", 2, steady_trace(91000, 100));
  add_lap("s", clean_lap(3, 92000));
  constexpr const char* counts =
      "SELECT lap || ' ' || COALESCE(trace_points, '-') FROM stored_laps ORDER BY lap";
  const std::vector<std::string> stored = must(store.values<std::string>(counts));
  // Makes sure of the starting point: two laps have counted traces, and the third has no count at
  // all.
  ASSERT_EQ(stored, (std::vector<std::string>{"1 100", "2 100", "3 -"}));
  // Two ways for the backup's count to mislead: lap 1 loses it, and lap 2 keeps 100 although its
  // blob is replaced.
  run("UPDATE stored_laps SET trace_points = NULL WHERE lap = 1");
  run("UPDATE stored_laps SET trace = x'00' WHERE lap = 2");

  must(merge());
  // Lap 1 gets its 100 back from the blob, lap 2 gets 0 because its one byte holds no points, and
  // lap 3 stays without a count.
  EXPECT_EQ(local_texts(counts), (std::vector<std::string>{"1 100", "2 0", "3 -"}));
}

TEST_F(BackupMergeTest, MergesAnOlderBackupWithoutTheTablesAndColumnsItLacks) {
  const Path file = elsewhere_ / "old.db";
  {
    auto old = must(sqlite::Connection::open(file, sqlite::Access::read_write));
    // Version 5 lies within the supported range but before the setup tables, so the merge must not
    // ask for them. The tables have just the required columns, and there are none for references,
    // events or observations. The lap's payload is a bare {}, which merging copies as text.
    must(old.execute_batch(
        "CREATE TABLE schema_version (version INTEGER NOT NULL);"
        "INSERT INTO schema_version VALUES (5);"
        "CREATE TABLE sessions (id TEXT, started_ms INTEGER, car_code INTEGER, car_name TEXT, "
        "track_name TEXT, source TEXT);"
        "CREATE TABLE stored_laps (session_id TEXT, lap_id TEXT, lap INTEGER, time_ms REAL, "
        "valid INTEGER, data TEXT);"
        "INSERT INTO sessions VALUES ('a', 5, 7, 'BMW M4', 'Spa', 'live');"
        "INSERT INTO stored_laps VALUES ('a', 'l1', 1, 90000, 1, '{}')"));
  }
  const BackupMergeSummary merged =
      must(import_backup_db(local, file, backup_id, {}, target_ / "recordings"));
  EXPECT_EQ(merged.sessions_added + merged.laps_added, 2U);
  // The fallbacks from read_sessions as they arrive: closed, an empty title, an empty JSON object,
  // and a real NULL for the path, not an empty text.
  EXPECT_EQ(local_texts("SELECT status || '|' || title || '|' || context || '|' || "
                        "typeof(recording_path) FROM sessions"),
            std::vector<std::string>{"closed||{}|null"});
}

}  // namespace
}  // namespace corvane::storage
