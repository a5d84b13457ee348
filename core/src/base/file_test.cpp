/*
 * Exercises the file functions against real files, pipes, devices and links, mostly in a temporary
 * folder. The cases look at limits, at refusals that must come without waiting, and at what a
 * replacement leaves behind.
 */
#include "base/file.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"

namespace corvane {
namespace {

using testing::error_of;
using testing::must;

TEST(File, ReadsUpToItsLimitEvenWhenTheSizeIsUnknown) {
  const testing::TempFolder folder;
  must(write_file(folder / "a", "12345"));
  EXPECT_EQ(must(read_file(folder / "a", 5)), "12345");
  // The reported size alone exceeds the limit, so this fails before reading.
  EXPECT_EQ(error_of(read_file(folder / "a", 4)), file_too_large);
  // The kernel reports size 0 here, so the limit is noticed from the bytes read.
  EXPECT_EQ(error_of(read_file("/proc/self/status", 100)), file_too_large);
  EXPECT_EQ(error_of(read_file(folder / "b")), "No such file or directory (os error 2)");
  // Cut at the zero byte, the name would be that of the existing "a".
  EXPECT_FALSE(read_file(folder / std::string("a\0b", 3)));
}

// A pipe where a file should be, with nobody at its other end, would hold an opener for good.
TEST(File, OpensAPipeOrADeviceForNobody) {
  const testing::TempFolder folder;
  const Path pipe = folder / "settings.json";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // map() drops each value, so that results of different types fit one list. Appending is refused
  // by the open itself, with ENXIO as nobody reads the pipe; the other cases open and fail the
  // check of their kind.
  const std::vector<std::pair<std::string_view, Status>> opened{
      {"read", read_file(pipe).map([](auto&&) {})},
      {"open", File::open(pipe).map([](auto&&) {})},
      {"create", File::create(pipe).map([](auto&&) {})},
      {"append", File::append(pipe).map([](auto&&) {})},
      {"write", write_file(pipe, "{}")},
      {"read a device", read_file("/dev/zero", 100'000).map([](auto&&) {})},
      {"read a folder", read_file(folder.path()).map([](auto&&) {})},
  };
  for (const auto& [what, status] : opened) {
    EXPECT_EQ(error_of(status), not_a_regular_file) << what;
  }
  // Replacing works where writing in place is refused, because the rename puts a new file over the
  // pipe without opening it.
  must(replace_file(pipe, folder / "settings.json.tmp", "{}"));
  EXPECT_EQ(must(read_file(pipe)), "{}");
}

TEST(File, ReportsAFullDisk) {
  EXPECT_EQ(error_of(write_file("/dev/full", "x")), "No space left on device (os error 28)");
}

TEST(File, ReplacingIgnoresALeftoverAndLeavesNoneItself) {
  const testing::TempFolder folder;
  must(write_file(folder / "other", "untouched"));
  // Writing through this leftover link would put the secret into "other".
  fs::create_symlink(folder / "other", folder / "a.tmp");
  must(replace_file(folder / "a", folder / "a.tmp", "secret", 0600));
  EXPECT_EQ(must(read_file(folder / "other")), "untouched");
  EXPECT_EQ(fs::status(folder / "a").permissions(), fs::perms::owner_read | fs::perms::owner_write);

  // A file cannot be renamed over a folder, so this fails after the temporary file was written,
  // and that file must go.
  must(create_folder(folder / "taken"));
  EXPECT_FALSE(replace_file(folder / "taken", folder / "taken.tmp", "x"));
  EXPECT_FALSE(path_exists(folder / "taken.tmp"));
}

}  // namespace
}  // namespace corvane
