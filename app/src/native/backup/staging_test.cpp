#include "native/backup/staging.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"

namespace corvane::native::backup {
namespace {

using corvane::testing::must;
using corvane::testing::TempFolder;
using namespace std::chrono_literals;

TEST(StagingDirs, AStartRemovesOnlyTheFoldersThatAKilledRunLeftADayAgo) {
  const TempFolder cache;
  const fs::file_time_type now = fs::file_time_type::clock::now();
  const struct {
    std::string name;
    fs::file_time_type changed;
    bool removed;
  } cases[] = {
      {"backup-0b5c3a9e-7d41-4c3e-9a2f-6e8d1b2c3d4e", now - abandoned_staging_age, true},
      {"backup-1b5c3a9e-7d41-4c3e-9a2f-6e8d1b2c3d4e", now - 48h, true},
      {"backup-2b5c3a9e-7d41-4c3e-9a2f-6e8d1b2c3d4e", now - 23h, false},
      {"backup-notes", now - 48h, false},
      {"models", now - 48h, false},
  };
  for (const auto& c : cases) {
    must(create_folder(cache / c.name));
    must(write_file(cache / c.name / staged_archive_name, "archive"));
    fs::last_write_time(cache / c.name, c.changed);
  }
  must(write_file(cache / "backup-3b5c3a9e-7d41-4c3e-9a2f-6e8d1b2c3d4e", "a file"));
  fs::last_write_time(cache / "backup-3b5c3a9e-7d41-4c3e-9a2f-6e8d1b2c3d4e", now - 48h);

  remove_abandoned_staging_dirs(cache.path(), now);
  for (const auto& c : cases) {
    EXPECT_EQ(path_exists(cache / c.name), !c.removed) << c.name;
  }
  EXPECT_TRUE(path_exists(cache / "backup-3b5c3a9e-7d41-4c3e-9a2f-6e8d1b2c3d4e"));
}

}  // namespace
}  // namespace corvane::native::backup
