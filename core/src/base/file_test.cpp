#include "base/file.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(error_of(read_file(folder / "a", 4)), file_too_large);
  EXPECT_EQ(error_of(read_file("/dev/zero", 100'000)), file_too_large);
  EXPECT_EQ(error_of(read_file(folder / "b")), "No such file or directory (os error 2)");
  EXPECT_FALSE(read_file(folder / std::string("a\0b", 3)));
}

TEST(File, ReportsAFullDisk) {
  EXPECT_EQ(error_of(write_file("/dev/full", "x")), "No space left on device (os error 28)");
}

TEST(File, ReplacingIgnoresALeftoverAndLeavesNoneItself) {
  const testing::TempFolder folder;
  must(write_file(folder / "other", "untouched"));
  fs::create_symlink(folder / "other", folder / "a.tmp");
  must(replace_file(folder / "a", folder / "a.tmp", "secret", 0600));
  EXPECT_EQ(must(read_file(folder / "other")), "untouched");
  EXPECT_EQ(fs::status(folder / "a").permissions(), fs::perms::owner_read | fs::perms::owner_write);

  must(create_folder(folder / "taken"));
  EXPECT_FALSE(replace_file(folder / "taken", folder / "taken.tmp", "x"));
  EXPECT_FALSE(path_exists(folder / "taken.tmp"));
}

}  // namespace
}  // namespace corvane
