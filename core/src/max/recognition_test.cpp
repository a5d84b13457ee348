/*
 * Runs recognition through the installed whisper library, with a tiny generated model in a
 * temporary folder. Both tests are skipped when the library is absent.
 */
#include <cstdlib>

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "max/speech.h"
#include "max/testing/tiny_model.h"

namespace corvane::max {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using testing::tiny_model;

// Where the set-up puts the recogniser, or CORVANE_WHISPER_LIBRARY.
Path whisper_folder() {
  // The variable names the folder, not the library file itself.
  if (const char* folder = std::getenv("CORVANE_WHISPER_LIBRARY")) {
    return folder;
  }
  return Path(CORVANE_SOURCE_DIR) / "node_modules/@spader/node-whisper-cpp-x64-linux-cpu-gnu/bins";
}

TEST(Recognition, AGeneratedModelAnswersThroughTheRealLibrary) {
  const Path library = whisper_folder();
  if (!fs::exists(library / "libwhisper.so")) {
    GTEST_SKIP() << "the speech recognition library is not installed";
  }
  const corvane::testing::TempFolder folder;
  Ears ears(folder.path(), library);
  // Written after Ears is constructed, so the status still says missing. Recognition works all the
  // same, because it looks for the file itself.
  must(write_file(ears.model_path(), tiny_model()));
  // 32000 samples lie between the two limits and are passed on at their own length; the empty
  // recording below is padded with silence.
  EXPECT_EQ(must(ears.recognize(std::vector<float>(32000, 0.0f), "en")), "last lap");
  EXPECT_EQ(must(recognize_task(ears, "")), "last lap");
}

TEST(Recognition, AJunkModelGivesNoContext) {
  const Path library_folder = whisper_folder();
  if (!fs::exists(library_folder / "libwhisper.so")) {
    GTEST_SKIP() << "the speech recognition library is not installed";
  }
  const auto library = WhisperLibrary::open(library_folder);
  // Proves that the library opens, so the error expected below can be put down to the model.
  ASSERT_TRUE(library) << library.error();
  const corvane::testing::TempFolder folder;
  Ears ears(folder.path(), library_folder);
  must(write_file(ears.model_path(), "not a model"));
  EXPECT_EQ(error_of(recognize_task(ears, "")), "Failed to create a new whisper context.");
  // Nothing was kept of the failed load, so the next recognition loads the file again.
  must(write_file(ears.model_path(), tiny_model()));
  EXPECT_EQ(must(recognize_task(ears, "")), "last lap");
}

}  // namespace
}  // namespace corvane::max
