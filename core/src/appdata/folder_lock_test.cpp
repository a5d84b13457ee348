#include "appdata/folder_lock.h"

#include <csignal>

#include <gmock/gmock.h>
#include <sys/stat.h>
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

// A pipe in place of the lock file, which the user may only read: taking the folder must not wait
// for a writer that never comes.
TEST(FolderLock, DoesNotWaitOnAPipeInPlaceOfItsFile) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "needs to drop to a user without write permission";
  }
  corvane::testing::TempFolder folder;
  ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
  const Path pipe = folder / std::string(folder_lock_file);
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0444), 0);
  const pid_t taker = ::fork();
  ASSERT_GE(taker, 0);
  constexpr int cannot_drop = 77;
  if (taker == 0) {
    constexpr uid_t nobody = 65534;
    if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) {
      ::_exit(cannot_drop);
    }
    ::alarm(10);
    std::ignore = FolderLock::take(folder.path());
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(taker, &status, 0), taker);
  if (WIFEXITED(status) && WEXITSTATUS(status) == cannot_drop) {
    // Root of a user namespace that maps no other user, as an ordinary user's test run is.
    GTEST_SKIP() << "cannot drop to another user here";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "still waiting after 10 s";
}

}  // namespace
}  // namespace corvane::appdata
