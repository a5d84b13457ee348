/*
 * Runs `inspect_archive` on a real archive, made afresh for each test from a store of three
 * sessions. One test compares it with a second data folder, first empty and then holding sessions
 * of its own; the other checks that a pending journal stops the look.
 */
#include "backup/archive/preview.h"

#include <cstdlib>

#include <gmock/gmock.h>

#include "backup/archive/export.h"
#include "storage/testing/store_fixture.h"

namespace corvane::backup {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

// The driver's store with three sessions, and an archive of it.
class PreviewTest : public StoreTest {
 protected:
  // TMPDIR is redirected before anything is exported, so temporary files gather in a folder the
  // test can list.
  void SetUp() override {
    ::setenv("TMPDIR", temporary_.path().c_str(), 1);
    add_session("same", 1000);
    add_session("moved", 2000);
    add_session("new", 3000);
    must(write_file(folder / "settings.json", "{}"));
    must(export_archive(folder.path(), archive_, false));
  }
  void TearDown() override { ::unsetenv("TMPDIR"); }

  TempFolder temporary_;
  TempFolder other_;
  Path archive_ = other_ / "archive.gt7backup";
};

// Of the backed-up ids, "same" matches in full, "moved" starts at 2001 locally and 2000 in the
// backup, and "new" is not held locally; "only-here" is not in the backup. That makes one
// conflict.
TEST_F(PreviewTest, CountsSessionsThatAnotherStoreHoldsUnderTheSameId) {
  TempFolder target;
  EXPECT_EQ(must(inspect_archive(target.path(), archive_)).conflicting_sessions, 0U)
      << "without a local store nothing conflicts";
  {
    // The block ends the local store's life before the inspection opens its file again.
    storage::Store local = must(storage::open_in_data_dir(target.path()));
    must(local.execute_batch(
        "INSERT INTO sessions (id, started_ms, car_name, track_name, source) VALUES "
        "('same', 1000, 'Ferrari 296', 'Monza', 'live'), ('moved', 2001, 'Ferrari 296', 'Monza', "
        "'live'), ('only-here', 5, '', '', 'live')"));
  }
  const BackupSummary summary = must(inspect_archive(target.path(), archive_));
  EXPECT_EQ(summary.conflicting_sessions, 1U);
  EXPECT_EQ(summary.manifest.counts.sessions, 3U);
  EXPECT_THAT(summary.warnings, ElementsAre("Settings can contain local connection addresses."));
  for (const Path& left : list_folder(temporary_.path())) {
    EXPECT_TRUE(is_folder(left)) << "a temporary database stayed behind: " << left;
  }
}

TEST_F(PreviewTest, RefusesWhileTheStoreHasAPendingJournal) {
  must(write_file(folder / "gt7.pending.json", "[]"));
  EXPECT_EQ(error_of(inspect_archive(folder.path(), archive_)),
            "session writer has a pending journal; retry after saving completes");
}

}  // namespace
}  // namespace corvane::backup
