/*
 * Runs the start-up cleaning against a cache folder filled with everything it might meet: folders
 * held by this process and by a child process, one that nobody holds, and entries that merely look
 * similar. The child is then killed and the cleaning repeated, to show that its folder becomes
 * removable only once its holder is gone.
 */
#include "native/backup/staging.h"

#include <gmock/gmock.h>

#include "base/testing/child_process.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/uuid.h"

namespace corvane::native::backup {
namespace {

using corvane::testing::ChildProcess;
using corvane::testing::must;
using corvane::testing::TempFolder;

// Several running programs may share one cache folder: another user's data folder, a second
// instance with a data folder of its own, a development bridge.
TEST(StagingDirs, AStartRemovesTheFoldersOfKilledRunsAndNeverOneInUse) {
  const TempFolder cache;
  const StagingDir here = must(make_staging_dir(cache.path()));
  ChildProcess other([&cache] {
    // Static, so that the guard outlives this function and the child goes on holding the folder
    // until it is killed.
    static const StagingDir staging = must(make_staging_dir(cache.path()));
    must(write_file(staging.archive(), "archive"));
    return staging.path().string();
  });
  const Path in_other = other.said();
  ASSERT_TRUE(is_file(in_other / staged_archive_name));
  // Made without a guard, so nobody holds it, as after a killed run. The nested folder checks that
  // removal goes all the way down.
  const Path left = cache / ("backup-" + new_uuid());
  must(create_folder(left / "nested"));
  must(write_file(left / staged_archive_name, "archive"));

  const TempFolder elsewhere;
  must(write_file(elsewhere / "keep.json", "{}"));
  // One name has no uuid, one lacks the prefix, and the last has its uuid in capitals, which is
  // not taken for a name made here.
  const std::vector<std::string> not_ours = {"backup-notes", "models",
                                             "backup-0B5C3A9E-7D41-4C3E-9A2F-6E8D1B2C3D4E"};
  for (const std::string& name : not_ours) {
    must(create_folder(cache / name));
  }
  // A plain file and a symbolic link with fully matching names must both survive, as must the
  // folder that the link leads to.
  const Path a_file = cache / ("backup-" + new_uuid());
  must(write_file(a_file, "a file"));
  const Path link = cache / ("backup-" + new_uuid());
  fs::create_directory_symlink(elsewhere.path(), link);

  remove_abandoned_staging_dirs(cache.path());
  EXPECT_TRUE(is_folder(here.path()));
  EXPECT_TRUE(is_file(in_other / staged_archive_name));
  EXPECT_FALSE(fs::exists(fs::symlink_status(left)));
  for (const std::string& name : not_ours) {
    EXPECT_TRUE(is_folder(cache / name)) << name;
  }
  EXPECT_TRUE(is_file(a_file));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(is_file(elsewhere / "keep.json"));

  // A killed process runs no destructors, so its folder stays on disk but is no longer held.
  other.kill();
  remove_abandoned_staging_dirs(cache.path());
  EXPECT_FALSE(fs::exists(fs::symlink_status(in_other)));
  EXPECT_TRUE(is_folder(here.path()));
}

}  // namespace
}  // namespace corvane::native::backup
