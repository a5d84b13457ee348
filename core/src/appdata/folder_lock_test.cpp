#include "appdata/folder_lock.h"

#include <csignal>

#include <gmock/gmock.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"

namespace corvane::appdata {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::HasSubstr;

// Another program holds the folder until it ends, however it ends.
TEST(FolderLock, KeepsOutASecondProgramUntilTheFirstIsGone) {
  corvane::testing::TempFolder home;
  const Path data_dir = home / "data";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t first = ::fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    const auto held = FolderLock::take(data_dir);
    const char said = held && held->held() ? 'y' : 'n';
    std::ignore = ::write(ready[1], &said, 1);
    ::pause();
    ::_exit(0);
  }
  char said = 0;
  ASSERT_EQ(::read(ready[0], &said, 1), 1);
  ASSERT_EQ(said, 'y');

  EXPECT_THAT(error_of(FolderLock::take(data_dir)),
              HasSubstr(fmt::format("Another Corvane (process {}) is already using the data "
                                    "folder {}",
                                    first, data_dir.string())));
  ::kill(first, SIGKILL);
  ASSERT_EQ(::waitpid(first, nullptr, 0), first);
  EXPECT_TRUE(must(FolderLock::take(data_dir)).held());
  ::close(ready[0]);
  ::close(ready[1]);
}

TEST(FolderLock, FreesTheFolderWhenDropped) {
  corvane::testing::TempFolder folder;
  const Path data_dir = folder.path();
  {
    const FolderLock held = must(FolderLock::take(data_dir));
    EXPECT_THAT(error_of(FolderLock::take(data_dir)), HasSubstr("already using"));
  }
  EXPECT_TRUE(must(FolderLock::take(data_dir)).held());
}

}  // namespace
}  // namespace corvane::appdata
