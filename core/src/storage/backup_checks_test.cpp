#include "storage/backup_checks.h"

#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

using BackupChecksTest = StoreTest;

TEST_F(BackupChecksTest, AcceptsTheStoresOwnDatabaseAndRefusesTheFaultsItFinds) {
  add_session("s");
  add_lap("s", clean_lap(1, 90000));
  const Path file = folder / "gt7.db";
  EXPECT_TRUE(validate_backup_db(file, 9)) << error_of(validate_backup_db(file, 9));
  EXPECT_EQ(error_of(validate_backup_db(file, 8)),
            "backup schema manifest says 8, database contains 9");

  const struct {
    const char* sql;
    std::string error;
  } faults[] = {
      {"UPDATE stored_laps SET lap = 4",
       "stored lap payload identity does not match its database key: lap1"},
      {"UPDATE stored_laps SET data = '\"x\"'",
       "invalid stored_laps.data payload in backup database: "},
      {"UPDATE sessions SET context = '\"x\"'",
       "invalid sessions.context payload in backup database: "},
      {"INSERT INTO session_events (event_id, session_id, at_ms, data) "
       "VALUES ('e', 's', 5, '{\"id\":\" \",\"atMs\":5,\"kind\":\"pitEntry\",\"complete\":false}')",
       "session event payload identity does not match its database key: e"},
      {"DROP TABLE stored_laps", "backup database is missing table stored_laps"},
      {"DROP TABLE schema_version", "backup database has no known schema: Query is not read-only"},
  };
  for (const auto& fault : faults) {
    const Path copy = folder / "copy.db";
    std::ignore = remove_file(copy);
    must(store.execute("VACUUM INTO ?1", copy.string()));
    {
      auto connection = must(sqlite::Connection::open(copy, sqlite::Access::read_write));
      must(connection.execute_batch("PRAGMA foreign_keys=OFF"));
      must(connection.execute_batch(fault.sql));
    }
    const std::string error = error_of(validate_backup_db(copy, 9));
    EXPECT_TRUE(error.starts_with(fault.error)) << fault.sql << ": " << error;
  }
  EXPECT_TRUE(error_of(validate_backup_db(folder / "missing.db", 9))
                  .starts_with("invalid backup database: "));
}

}  // namespace
}  // namespace corvane::storage
