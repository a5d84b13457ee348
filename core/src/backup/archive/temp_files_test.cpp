/*
 * Runs the temporary-database guard and the sweep against real files in a private folder, which
 * the fixture puts in TMPDIR for each test. One test lays out databases held by this process, by a
 * child process and by nobody, beside files that the sweep must spare, and sweeps once while the
 * child lives and once after it was killed. The other drops a guard and looks at what is left on
 * disk.
 */
#include "backup/archive/temp_files.h"

#include <cstdlib>
#include <optional>

#include <gmock/gmock.h>

#include "base/testing/child_process.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/uuid.h"
#include "storage/sqlite/connection.h"

namespace corvane::backup {
namespace {

using namespace corvane::testing;

// Several programs, each perhaps a different user's, share one temporary folder.
class TempDatabases : public ::testing::Test {
 protected:
  void SetUp() override {
    // The value is copied because setenv() may invalidate the pointer that getenv() returned. An
    // unset TMPDIR leaves the optional empty, so TearDown() unsets it again.
    if (const char* folder = std::getenv("TMPDIR")) {
      tmpdir_ = folder;
    }
    ::setenv("TMPDIR", temporary_.path().c_str(), 1);
  }
  void TearDown() override {
    if (tmpdir_) {
      ::setenv("TMPDIR", tmpdir_->c_str(), 1);
    } else {
      ::unsetenv("TMPDIR");
    }
  }

  static std::vector<Path> with_journals(const Path& database) {
    return {database, database.string() + "-wal", database.string() + "-shm"};
  }

  TempFolder temporary_;
  std::optional<std::string> tmpdir_;
};

TEST_F(TempDatabases, ASweepRemovesTheCopiesOfKilledProgramsAndNeverOneInUse) {
  // The sweeps below run while this guard is held. No SQLite connection is open on the file in
  // this process, so there are no database locks to lose.
  const TempFileGuard here = must(temp_db_path("backup-snapshot"));
  // Another program, in the middle of a write to its copy: SQLite's own locks and journals are
  // there beside the guard's.
  ChildProcess other([] {
    // Static, so that the guard and the connection outlive the lambda, which returns only the
    // path.
    static const TempFileGuard copy = must(temp_db_path("restore-database"));
    static storage::sqlite::Connection database =
        must(storage::sqlite::Connection::open(copy.path(), storage::sqlite::Access::read_write));
    must(database.execute_batch(
        "PRAGMA journal_mode=WAL; CREATE TABLE laps (id INTEGER); BEGIN; INSERT INTO laps "
        "VALUES (1)"));
    return copy.path().string();
  });
  const Path in_other = other.said();
  ASSERT_FALSE(in_other.empty());
  for (const Path& file : with_journals(in_other)) {
    ASSERT_TRUE(path_exists(file)) << file;
  }
  // What a killed program left: nobody holds its copy, whose journals are still there.
  const Path left = [] {
    TempFileGuard copy = must(temp_db_path("backup-snapshot"));
    // Without this the guard would delete the file at the end of the lambda. Dropping it still
    // ends the hold.
    copy.keep();
    return copy.path();
  }();
  must(write_file(left.string() + "-wal", "wal"));
  must(write_file(left.string() + "-shm", "shm"));
  // No database of this name exists, so the sweep has to recognise the journal by its own name.
  const Path lone_journal = temporary_ / ("corvane-restore-database-" + new_uuid() + ".db-journal");
  must(write_file(lone_journal, "journal"));

  const std::string uuid = new_uuid();
  const TempFolder elsewhere;
  must(write_file(elsewhere / "gt7.db", "the driver's store"));
  // Each name misses the pattern in some detail, such as a capital in the prefix, a missing
  // prefix, a UUID in capitals or a further suffix.
  const std::vector<std::string> not_ours = {
      "corvane-notes.db",
      "corvane-" + uuid + ".db",
      "corvane-Backup-" + uuid + ".db",
      "corvane-backup-snapshot-" + uuid + ".db.bak",
      "other-backup-snapshot-" + uuid + ".db",
      "corvane-backup-snapshot-0B5C3A9E-7D41-4C3E-9A2F-6E8D1B2C3D4E.db",
      "corvane-backup-snapshot-" + uuid + ".db-journal.old",
  };
  for (const std::string& name : not_ours) {
    must(write_file(temporary_ / name, "someone else's"));
  }
  // The link's name fits the pattern, so only its being a link can spare it. Its target must stay
  // whole too.
  const Path link = temporary_ / ("corvane-backup-snapshot-" + new_uuid() + ".db");
  fs::create_symlink(elsewhere / "gt7.db", link);

  remove_abandoned_temp_dbs(temporary_.path());
  EXPECT_TRUE(path_exists(here.path()));
  for (const Path& file : with_journals(in_other)) {
    EXPECT_TRUE(path_exists(file)) << file;
  }
  for (const Path& file : with_journals(left)) {
    EXPECT_FALSE(path_exists(file)) << file;
  }
  EXPECT_FALSE(path_exists(lone_journal));
  for (const std::string& name : not_ours) {
    EXPECT_TRUE(path_exists(temporary_ / name)) << name;
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(must(read_file(elsewhere / "gt7.db")), "the driver's store");

  other.kill();
  remove_abandoned_temp_dbs(temporary_.path());
  for (const Path& file : with_journals(in_other)) {
    EXPECT_FALSE(path_exists(file)) << file;
  }
  EXPECT_TRUE(path_exists(here.path()));
}

TEST_F(TempDatabases, AGuardRemovesItsCopyWithTheJournalsThatSqliteLeft) {
  Path copy;
  {
    const TempFileGuard guard = must(temp_db_path("restore-database"));
    copy = guard.path();
    // Equality over all permission bits means exactly 0600: group and others get nothing.
    EXPECT_EQ(fs::status(copy).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    must(write_file(copy.string() + "-journal", "journal"));
  }
  EXPECT_FALSE(path_exists(copy));
  EXPECT_FALSE(path_exists(copy.string() + "-journal"));
}

}  // namespace
}  // namespace corvane::backup
