/*
 * Writes real files through a Recorder to pin down that a recording is complete without a call to
 * stop, and that each way of asking for a failure hands it out once.
 */
#include "recorder/recorder.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "recorder/reader.h"

namespace corvane::recorder {
namespace {

using namespace std::chrono_literals;
using corvane::testing::error_of;
using corvane::testing::must;
using corvane::testing::TempFolder;
using protocol::PacketVariant;
using ::testing::StartsWith;

TEST(Recorder, FinishesEveryFileWithoutBeingStopped) {
  const TempFolder folder;
  {
    Recorder recorder;
    recorder.push_packet(0, PacketVariant::a, as_bytes("before any file"));
    recorder.start(folder / "gt7", {});
    recorder.push_packet(7, PacketVariant::tilde, as_bytes("packet"));
    recorder.start(folder / "f1", {.format_version = sample_format, .game = games::GameId::f1});
    for (uint32_t i = 0; i < 1000; ++i) {
      recorder.push_frame(i, {});
    }
  }
  // The recorder has to be gone before the files are read, since its destruction is what ends
  // `f1`. The packet pushed before the first start belongs to no file, so `gt7` holds a single
  // record.
  const auto packets = must(read_recording(folder / "gt7")).records;
  ASSERT_EQ(packets.size(), 1U);
  EXPECT_EQ(packets[0].variant, PacketVariant::tilde);
  EXPECT_EQ(must(read_recording(folder / "f1")).records.size(), 1000U);
}

TEST(Recorder, ReportsAFailureOnce) {
  const TempFolder folder;
  Recorder recorder;
  // On Linux this device opens normally and fails every write for lack of space, so the error
  // arises after the start.
  recorder.start("/dev/full", {});
  recorder.stop();
  EXPECT_THAT(error_of(recorder.stop_and_wait(10s)), StartsWith("No space left on device"));
  EXPECT_TRUE(recorder.stop_and_wait(10s));
  EXPECT_EQ(recorder.take_failure().value().path, "/dev/full");
  EXPECT_FALSE(recorder.take_failure());

  // Nothing creates `missing`, so the first file cannot be opened.
  recorder.start(folder / "missing/first", {});
  recorder.start(folder / "second", {});
  EXPECT_TRUE(recorder.stop_and_wait(10s)) << "a good recording outweighs an earlier failure";
}

}  // namespace
}  // namespace corvane::recorder
