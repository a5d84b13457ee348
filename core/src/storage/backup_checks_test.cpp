/*
 * Exercises validate_backup_db on real copies of a fixture store. An untouched database must pass;
 * then single SQL statements damage fresh copies, and the message must name the matching fault.
 * The second test adds views, virtual tables and triggers instead, which must be turned away when
 * the file is opened, before any payload is looked at.
 */
#include "storage/backup_checks.h"

#include <fmt/format.h>

#include "storage/backup_rows.h"
#include "storage/race_history.h"
#include "storage/schema.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

using BackupChecksTest = StoreTest;

TEST_F(BackupChecksTest, AcceptsTheStoresOwnDatabaseAndRefusesTheFaultsItFinds) {
  add_session("s");
  add_lap("s", clean_lap(1, 90000));
  session::RaceUpdate race{.observation = session::RaceObservation{.position = 1000}};
  // Minus zero compares equal to zero, so this gap has to get through, while the -1 among the
  // faults below is refused.
  race.observation->standings.push_back({.position = 2, .gap_ms = -0.0});
  must(store_race_update(store, "s", race));
  const Path file = folder / "gt7.db";
  // The second call runs only if the expectation fails, to print the reason.
  EXPECT_TRUE(validate_backup_db(file, schema_version))
      << error_of(validate_backup_db(file, schema_version));
  EXPECT_EQ(error_of(validate_backup_db(file, schema_version - 1)),
            fmt::format("backup schema manifest says {}, database contains {}", schema_version - 1,
                        schema_version));

  // The errors are prefixes. Those that end in a colon and a space are followed by the JSON
  // reader's own text, which is not pinned down here.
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
      {"UPDATE session_observations SET data = json_set(data, '$.isFinal', json('true'))",
       "race observation is not normalized telemetry for session s"},
      {"UPDATE session_observations SET data = json_set(data, '$.standings[0].gapMs', -1)",
       "race observation is not normalized telemetry for session s"},
      {"DROP TABLE stored_laps", "backup database is missing table stored_laps"},
      {"DROP TABLE schema_version", "backup database has no known schema: Query is not read-only"},
  };
  // Each fault goes into a new copy, so one cannot hide or cause the next.
  for (const auto& fault : faults) {
    const Path copy = folder / "copy.db";
    std::ignore = remove_file(copy);
    must(write_backup_copy(store, copy));
    {
      // The inner scope closes the writing connection before the copy is validated.
      auto connection = must(sqlite::Connection::open(copy, sqlite::Access::read_write));
      // With enforcement on, SQLite deletes a table's rows before dropping it, and that could be
      // refused by, or cascade into, tables that refer to them.
      must(connection.execute_batch("PRAGMA foreign_keys=OFF"));
      must(connection.execute_batch(fault.sql));
    }
    const std::string error = error_of(validate_backup_db(copy, schema_version));
    EXPECT_TRUE(error.starts_with(fault.error)) << fault.sql << ": " << error;
  }
  EXPECT_TRUE(error_of(validate_backup_db(folder / "missing.db", schema_version))
                  .starts_with("invalid backup database: "));
}

// Whoever made the file chose its schema: nothing of it but tables and indexes is ever read.
TEST_F(BackupChecksTest, RefusesADatabaseWhoseSchemaHoldsMoreThanTablesAndIndexes) {
  add_session("s");
  add_lap("s", clean_lap(1, 90000));
  // In the first case the view answers to the name sessions, so queries by name would still work;
  // the kind of object is what gets it refused. The last two cases differ in the trigger's name,
  // which must make no difference.
  const struct {
    const char* sql;
    std::string error;
  } schemas[] = {
      {"ALTER TABLE sessions RENAME TO kept; CREATE VIEW sessions AS SELECT * FROM kept",
       "a view that is not a plain table or index: sessions"},
      {"CREATE VIRTUAL TABLE words USING fts4(x); "
       "CREATE VIEW shown AS SELECT * FROM words",
       "a table that is not a plain table or index: words"},
      {"CREATE TRIGGER noted AFTER INSERT ON sessions BEGIN DELETE FROM stored_laps; END",
       "a trigger that is not a plain table or index: noted"},
      {"CREATE TRIGGER session_combinations_insert AFTER INSERT ON sessions "
       "BEGIN DELETE FROM stored_laps; END",
       "a trigger that is not a plain table or index: session_combinations_insert"},
  };
  for (const auto& schema : schemas) {
    const Path copy = folder / "copy.db";
    std::ignore = remove_file(copy);
    must(write_backup_copy(store, copy));
    {
      auto connection = must(sqlite::Connection::open(copy, sqlite::Access::read_write));
      must(connection.execute_batch(schema.sql));
    }
    // The prefix shows that the refusal comes from opening the file, not from a later check.
    EXPECT_EQ(error_of(validate_backup_db(copy, schema_version)),
              "invalid backup database: backup database holds " + schema.error)
        << schema.sql;
    // Counting the rows of such a copy must fail as well.
    EXPECT_FALSE(backup_row_counts(copy)) << schema.sql;
  }
}

}  // namespace
}  // namespace corvane::storage
