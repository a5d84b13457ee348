/*
 * Checks that a put replaces the frame before it, that taking empties the slot, and that a put
 * from another thread ends a long wait.
 */
#include "engine/frame_slot.h"

#include <gtest/gtest.h>

#include "base/thread.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;

TEST(FrameSlot, HoldsOnlyTheNewestFrameAndWakesItsReader) {
  FrameSlot slot;
  slot.put({.seq = 1});
  slot.put({.seq = 2});
  EXPECT_EQ(slot.take(0ms).value().seq, 2U);
  EXPECT_FALSE(slot.take(1ms));

  const Thread publisher("publisher", [&] { slot.put({.seq = 3}); });
  EXPECT_EQ(slot.take(1h).value().seq, 3U);
}

}  // namespace
}  // namespace corvane::engine
