/*
 * Builds small databases on disk, through the store fixture or from raw SQL, and reads them back
 * through the read-only backup functions. The raw ones are written in an inner block, so the
 * writing connection is gone before the copy is opened. The row readers get statements shaped like
 * the merge's query, with literals standing in for the columns an older backup lacks.
 */
#include "storage/backup_rows.h"

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

using BackupRowsTest = StoreTest;

TEST_F(BackupRowsTest, CountsTheRowsOfACopyWithoutWritingToIt) {
  add_session("a", 1000);
  add_session("b", 2000);
  add_lap("a", clean_lap(1, 90000));
  add_lap("a", clean_lap(2, 91000));
  // One of the two sessions gets a path, so the recordings count must come out as 1 beside a
  // session count of 2.
  run("UPDATE sessions SET recording_path = 'recordings/a.gt7rec' WHERE id = 'a'");
  const Path file = folder / "gt7.db";

  const BackupRowCounts counts = must(backup_row_counts(file));
  EXPECT_EQ(counts.sessions, 2U);
  EXPECT_EQ(counts.laps, 2U);
  EXPECT_EQ(counts.recordings, 1U);
  EXPECT_EQ(counts.setups, 0U);

  sqlite::Connection copy = must(open_backup_read_only(file));
  // The refused delete runs on the connection that is read next, so the two sessions found there
  // also show that no row was lost.
  EXPECT_FALSE(copy.execute("DELETE FROM sessions"));
  const auto sessions = must(backup_db_sessions(copy));
  ASSERT_EQ(sessions.size(), 2U);
  EXPECT_EQ(sessions.at("b").started_ms, 2000);
  EXPECT_EQ(sessions.at("b").source, "live");
}

TEST_F(BackupRowsTest, TakesMissingOptionalTablesAsEmptyAndRefusesAMissingSessionsTable) {
  const Path file = folder / "bare.db";
  {
    sqlite::Connection bare = must(sqlite::Connection::open(file, sqlite::Access::read_write));
    // `stored_laps` has to exist even without rows, because its count is not optional; the setup,
    // reference and event tables are left out on purpose.
    must(
        bare.execute_batch("CREATE TABLE sessions (id TEXT, started_ms INTEGER, source TEXT, "
                           "car_code INTEGER, recording_path TEXT);"
                           "CREATE TABLE stored_laps (id TEXT);"
                           "INSERT INTO sessions VALUES ('x', 1, 'live', NULL, NULL)"));
  }
  const BackupRowCounts counts = must(backup_row_counts(file));
  EXPECT_EQ(counts.sessions, 1U);
  EXPECT_EQ(counts.events, 0U);
  EXPECT_EQ(counts.references, 0U);

  sqlite::Connection copy = must(open_backup_read_only(file));
  // The same row was counted as a session above. Its NULL does not fit an int32_t, and one such
  // row fails the whole map instead of being left out of it.
  EXPECT_FALSE(backup_db_sessions(copy)) << "a NULL car code is not an identity";

  const Path other = folder / "other.db";
  {
    sqlite::Connection empty = must(sqlite::Connection::open(other, sqlite::Access::read_write));
    // A plain table passes the schema check, so opening succeeds and the failure comes from the
    // lookup of `sessions`.
    must(empty.execute_batch("CREATE TABLE laps (id TEXT)"));
  }
  sqlite::Connection none = must(open_backup_read_only(other));
  EXPECT_EQ(error_of(backup_db_sessions(none)), "backup database sessions table is missing");
  EXPECT_FALSE(backup_row_counts(other));
}

// An older backup lacks some columns; the merge's query puts literal defaults in their place.
TEST_F(BackupRowsTest, ReadsSessionAndLapRowsInColumnOrder) {
  const Path file = folder / "old.db";
  {
    auto old = must(sqlite::Connection::open(file, sqlite::Access::read_write));
    must(old.execute_batch(
        "CREATE TABLE sessions (id TEXT, started_ms INTEGER, car_code INTEGER);"
        "CREATE TABLE stored_laps (session_id TEXT, lap_id TEXT, lap INTEGER, time_ms, valid, "
        "data TEXT);"
        "INSERT INTO sessions VALUES ('a', 5, 7), ('b', 6, 3000000000);"
        "INSERT INTO stored_laps VALUES ('a', 'l1', 1, 90000, 1, '{}'),"
        "  ('b', 'l2', 2, 91000, 1, CAST(X'7BFF7D' AS TEXT))"));
  }
  auto backup = must(open_backup_read_only(file));
  auto sessions = must(backup.query(
      "SELECT id,started_ms,NULL,car_code,'',NULL,'Unknown Track','live',NULL,'','',0,0,'{}','{}',"
      "NULL,NULL,NULL,'closed' FROM sessions ORDER BY started_ms,id"));
  const auto first = must(next_backup_session_row(sessions));
  ASSERT_TRUE(first);
  EXPECT_EQ(first->car_code, 7);
  EXPECT_EQ(first->status, "closed");
  EXPECT_EQ(first->captured_context, "{}");
  EXPECT_EQ(first->ended_ms, std::nullopt);
  // Session b comes second by started_ms, and its car code 3000000000 is above the int32_t maximum
  // of 2147483647.
  EXPECT_NE(error_of(next_backup_session_row(sessions)).find("out of range"), std::string::npos);

  auto laps = must(backup.query(
      "SELECT lap_id,lap,time_ms,valid,data,NULL,NULL,NULL FROM stored_laps WHERE session_id=?1 "
      "ORDER BY rowid",
      "a"));
  const auto lap = must(next_backup_lap_row(laps));
  ASSERT_TRUE(lap);
  // The column has no declared type and holds the integer 90000, which the reader converts to a
  // double.
  EXPECT_EQ(lap->time_ms, 90000.0);
  EXPECT_TRUE(lap->valid);
  EXPECT_FALSE(lap->samples || lap->trace || lap->analysis);
  EXPECT_EQ(must(next_backup_lap_row(laps)), std::nullopt);

  // A backup may come from anyone, and its texts go on into this store.
  auto damaged = must(backup.query(
      "SELECT lap_id,lap,time_ms,valid,data,NULL,NULL,NULL FROM stored_laps WHERE session_id=?1",
      "b"));
  EXPECT_EQ(error_of(next_backup_lap_row(damaged)),
            "cannot read column 4 (data): the text is not UTF-8");
}

}  // namespace
}  // namespace corvane::storage
