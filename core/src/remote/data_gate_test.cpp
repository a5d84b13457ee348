/*
 * Follows one gate through a failed close, the release of its last permit on another thread and
 * the reopening.
 */
#include "remote/data_gate.h"

#include <gtest/gtest.h>

#include "base/testing/results.h"
#include "base/thread.h"

namespace corvane::remote {
namespace {

using namespace std::chrono_literals;
using testing::error_of;
using testing::must;

TEST(DataGate, StaysClosedAfterATimeOutAndWakesWhenTheLastWriterLeaves) {
  DataGate gate;
  WritePermit permit = must(gate.enter_write());
  // The permit is still held, so a wait of zero fails at once, yet the gate must refuse newcomers
  // afterwards.
  EXPECT_EQ(error_of(gate.close_and_wait(0ms)), "timed out waiting for app data writes");
  EXPECT_EQ(error_of(gate.enter_write()), app_data_busy);

  const Thread writer("writer", [&] { permit.reset(); });
  EXPECT_TRUE(gate.close_and_wait(1min));
  EXPECT_TRUE(gate.is_closed());
  gate.reopen();
  EXPECT_TRUE(gate.enter_write());
}

}  // namespace
}  // namespace corvane::remote
