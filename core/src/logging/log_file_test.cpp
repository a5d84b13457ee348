/*
 * Checks the log through real files in a temporary folder: which debug records are kept, how full
 * files rotate, and where a line goes that the file refuses. Each test calls init() first, as the
 * file behind write() is one object for the whole process and has to be pointed at the new folder.
 */
#include "logging/log_file.h"

#include <gmock/gmock.h>

#include "base/testing/file_size_limit.h"
#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "base/text.h"
#include "logging/log.h"

namespace corvane::logging {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::must;
using ::testing::Not;

TEST(LogFile, KeepsDebugRecordsOfShortTargetsOnly) {
  const testing::TempFolder folder;
  const Path path = must(init(folder / "logs"));
  Target("corvane_core::engine").debug("hidden");
  Target("gt7::ui").debug("shown");
  Target("corvane_core::engine").warn("lap {}\nsecond line", 3);

  const std::string log = must(read_file(path));
  EXPECT_THAT(log, Not(HasSubstr("hidden")));
  EXPECT_THAT(log, HasSubstr("DEBUG gt7::ui: shown\n"));
  // The level is padded to five characters, hence two spaces after "WARN".
  EXPECT_THAT(log, EndsWith("WARN  corvane_core::engine: lap 3\n    second line\n"));
}

TEST(LogFile, RotatesAndKeepsThreeCopies) {
  const testing::TempFolder folder;
  must(init(folder.path()));
  // Each record alone is over the limit, so each write rotates: "d" ends in copy 1, "c" in 2, "b"
  // in 3, and "a" is overwritten.
  for (const char letter : {'a', 'b', 'c', 'd'}) {
    write(Level::info, "test", std::string(rotate_above_bytes, letter) + "é");
  }
  write(Level::info, "test", "newest");

  EXPECT_EQ(list_folder(folder.path()).size(), 4U);
  EXPECT_THAT(must(read_file(folder / "gt7.log.3")), EndsWith("bbé\n"));
  EXPECT_THAT(read_diagnostic_log(folder.path(), 100), HasSubstr("ddé\n"));

  // This limit falls inside the last character of the rotated copy.
  const size_t limit = must(read_file(folder / "gt7.log")).size() + 2;
  // The two extra bytes are the newline and the second of the two bytes of "é".
  const std::string text = read_diagnostic_log(folder.path(), limit);
  EXPECT_TRUE(is_valid_utf8(text));
  EXPECT_THAT(text, HasSubstr("linux x86_64"));
  EXPECT_THAT(text, EndsWith("newest\n"));
}

// A line that finds no room in the file, on a full disk say, is not lost with it.
TEST(LogFile, SendsWhatTheFileCannotTakeToTheStandardError) {
  const testing::TempFolder folder;
  const Path path = must(init(folder.path()));
  // init() has already written a record, so the limit is the size the file has now, with no room
  // for more.
  const testing::FileSizeLimit full(must(File::open(path)).size().value());
  ::testing::internal::CaptureStderr();
  Target("corvane_core::engine").error("storage stops with {} laps", 3);
  const std::string said = ::testing::internal::GetCapturedStderr();

  EXPECT_THAT(said, EndsWith("ERROR corvane_core::engine: storage stops with 3 laps\n"));
  EXPECT_THAT(must(read_file(path)), Not(HasSubstr("storage stops")));
}

}  // namespace
}  // namespace corvane::logging
