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
  run("UPDATE sessions SET recording_path = 'recordings/a.gt7rec' WHERE id = 'a'");
  const Path file = folder / "gt7.db";

  const BackupRowCounts counts = must(backup_row_counts(file));
  EXPECT_EQ(counts.sessions, 2U);
  EXPECT_EQ(counts.laps, 2U);
  EXPECT_EQ(counts.recordings, 1U);
  EXPECT_EQ(counts.setups, 0U);

  sqlite::Connection copy = must(open_backup_read_only(file));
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
  EXPECT_FALSE(backup_db_sessions(copy)) << "a NULL car code is not an identity";

  const Path other = folder / "other.db";
  {
    sqlite::Connection empty = must(sqlite::Connection::open(other, sqlite::Access::read_write));
    must(empty.execute_batch("CREATE TABLE laps (id TEXT)"));
  }
  sqlite::Connection none = must(open_backup_read_only(other));
  EXPECT_EQ(error_of(backup_db_sessions(none)), "backup database sessions table is missing");
  EXPECT_FALSE(backup_row_counts(other));
}

}  // namespace
}  // namespace corvane::storage
