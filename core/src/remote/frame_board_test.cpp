/*
 * Checks the board first on one thread, where the outcome is exact, then with a writer thread
 * racing the reader, where frames may be skipped but must be whole and in rising order.
 */
#include "remote/frame_board.h"

#include <gtest/gtest.h>

#include "base/thread.h"

namespace corvane::remote {
namespace {

// Every value of frame n is n, so that a frame read while it was being written shows.
engine::TelemetryFrame numbered(uint64_t n) {
  engine::TelemetryFrame frame{.seq = n, .t = static_cast<double>(n), .cap = 4, .source = 2};
  frame.values.fill(static_cast<double>(n));
  return frame;
}

TEST(FrameBoard, HandsOutOnlyWholeFramesNewerThanTheLastOneRead) {
  FrameBoard board;
  uint64_t seen = board.version();
  EXPECT_FALSE(board.newer_than(seen));
  board.put(numbered(1));
  board.put(numbered(2));
  // The second put replaced the first, so one read yields frame 2 and moves `seen` from 0 to 2.
  const auto newest = board.newer_than(seen);
  ASSERT_TRUE(newest);
  EXPECT_EQ(newest->seq, 2);
  EXPECT_EQ(newest->source, 2);
  EXPECT_EQ(newest->cap, 4);
  EXPECT_EQ(seen, 2);
  EXPECT_FALSE(board.newer_than(seen));

  constexpr uint64_t last = 200'000;
  Thread engine("engine", [&] {
    for (uint64_t n = 3; n <= last; ++n) {
      board.put(numbered(n));
    }
  });
  uint64_t previous = 2;
  // Ends only once the last frame is read. It does arrive: with a single thread putting, no put is
  // dropped.
  while (previous < last) {
    const auto frame = board.newer_than(seen);
    if (!frame) {
      continue;
    }
    ASSERT_GT(frame->seq, previous);
    ASSERT_EQ(frame->t, static_cast<double>(frame->seq));
    for (const double value : frame->values) {
      ASSERT_EQ(value, static_cast<double>(frame->seq));
    }
    previous = frame->seq;
  }
}

}  // namespace
}  // namespace corvane::remote
