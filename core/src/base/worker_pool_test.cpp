/*
 * Checks that the pool grows for blocked tasks, and that one thread keeps order.
 */
#include "base/worker_pool.h"

#include <latch>

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(WorkerPool, GrowsSoThatBlockedTasksHoldUpNoOther) {
  std::latch all_running(8);
  WorkerPool pool("test", 8);
  for (int i = 0; i < 8; ++i) {
    // Each task blocks until all eight have arrived, so seven threads would hang.
    pool.post([&] { all_running.arrive_and_wait(); });
  }
  all_running.wait();
}

TEST(WorkerPool, OneThreadKeepsTheOrderAndOutlivesAnException) {
  std::string order;
  WorkerPool pool("test", 1);
  pool.post([&] { order += 'a'; });
  pool.post([] { throw std::runtime_error("expected by the test"); });
  pool.post([&] { order += 'b'; });
  // Stopping joins the thread, so `order` can be read without a lock.
  pool.stop();
  pool.post([&] { order += 'c'; });
  EXPECT_EQ(order, "ab");
}

}  // namespace
}  // namespace corvane
