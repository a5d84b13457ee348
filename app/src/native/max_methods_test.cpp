/*
 * Checks where the speech library is looked for, first with folders made for the purpose and then
 * with the real build output.
 */
#include "native/max_methods.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"

namespace corvane::native {
namespace {

using corvane::testing::must;

TEST(SpeechLibraryFolder, IsBesideTheProgramOrInstalledUnderLib) {
  // The four rows cover every combination of the two places. The program's folder is expected in
  // all but the one where only the installed folder holds the library.
  const struct {
    bool beside;
    bool installed;
    const char* found;
  } cases[] = {
      {true, false, "bin"},
      {false, true, "lib/corvane"},
      {true, true, "bin"},
      {false, false, "bin"},
  };
  for (const auto& [beside, installed, found] : cases) {
    const corvane::testing::TempFolder prefix;
    must(create_folder(prefix / "bin"));
    must(create_folder(prefix / "lib/corvane"));
    if (beside) {
      // An empty file will do, as the search looks only for a regular file of that name and does
      // not load it.
      must(write_file(prefix / "bin/libwhisper.so", ""));
    }
    if (installed) {
      must(write_file(prefix / "lib/corvane/libwhisper.so", ""));
    }
    EXPECT_EQ(speech_library_folder(prefix / "bin"), prefix / found) << beside << installed;
  }
}

// The build leaves the recogniser beside the programs, where they look for it.
TEST(SpeechLibraryFolder, TheBuildCopiesTheRecogniserBesideThePrograms) {
  const Path programs(CORVANE_PROGRAM_DIR);
  // Without the source library there is nothing for the build to copy, so the test is skipped and
  // does not fail.
  if (!fs::exists(Path(CORVANE_SPEECH_LIBRARY_SOURCE) / "libwhisper.so")) {
    GTEST_SKIP() << "the speech recognition library is not installed";
  }
  EXPECT_EQ(speech_library_folder(programs), programs);
  for (const char* name :
       {"libwhisper.so", "libggml.so", "libggml-base.so", "libggml-cpu-x64.so"}) {
    EXPECT_TRUE(fs::is_regular_file(programs / name)) << name;
  }
  // Opening the library shows that the copied files can really be loaded together, which their
  // presence alone does not prove.
  must(max::WhisperLibrary::open(programs));
}

}  // namespace
}  // namespace corvane::native
