#include "shell/frame_gate.h"

#include <gtest/gtest.h>

namespace corvane::shell {
namespace {

using namespace std::chrono_literals;

TEST(FrameGate, PassesOneFrameForEachAcknowledgementOrAfterItsPatience) {
  FrameGate gate;
  const Instant start = SteadyClock::now();
  EXPECT_TRUE(gate.try_pass(start));
  EXPECT_FALSE(gate.try_pass(start + 249ms));
  EXPECT_TRUE(gate.try_pass(start + 250ms));

  gate.ack_frame();
  gate.ack_frame();
  EXPECT_TRUE(gate.try_pass(start + 251ms));
  EXPECT_FALSE(gate.try_pass(start + 252ms));
}

}  // namespace
}  // namespace corvane::shell
