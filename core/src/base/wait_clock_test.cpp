/*
 * Checks what ends a wait, on a stepped clock and on the steady one: the deadline, the condition
 * or a move of the clock. Each wait runs on a thread of its own, so that the test thread can move
 * the clock or make the wait ready, and then read the answer through a future.
 */
#include "base/wait_clock.h"

#include <future>

#include <gtest/gtest.h>

#include "base/testing/stepped_clock.h"

namespace corvane {
namespace {

using namespace std::chrono_literals;
using testing::SteppedClock;

// One wait for `ready` on the clock until `deadline`, on a thread of its own.
struct Waiting {
  Waiting(const WaitClock& clock, Instant deadline)
      : answer(std::async(std::launch::async, [this, &clock, deadline] {
          std::unique_lock lock(mutex);
          return clock.wait_until(lock, changed, deadline, [this] { return ready; });
        })) {}

  void make_ready() {
    {
      const std::lock_guard lock(mutex);
      ready = true;
    }
    changed.notify_all();
  }
  bool ended_within(std::chrono::milliseconds time) {
    return answer.wait_for(time) == std::future_status::ready;
  }

  std::mutex mutex;
  std::condition_variable changed;
  bool ready = false;
  // Declared last, so the thread starts once the other members exist. It is also destroyed first,
  // and a future from std::async blocks there until its thread ends, so the mutex and the
  // condition outlive the wait. A wait that nothing ends would hang the test here.
  std::future<bool> answer;
};

TEST(SteppedClock, AMovePastTheDeadlineEndsTheWaitAndOneShortOfItDoesNot) {
  SteppedClock clock;
  const Instant start = clock.now();
  Waiting waiting(clock, start + 1h);
  // The move has to meet a wait that has begun, or the test would show no more than a late
  // arrival.
  ASSERT_TRUE(clock.wait_for_waits(1));
  clock.move_on(59min);
  EXPECT_FALSE(waiting.ended_within(100ms));
  EXPECT_GE(clock.now() - start, 59min);
  clock.move_on(1min);
  ASSERT_TRUE(waiting.ended_within(10s));
  EXPECT_FALSE(waiting.answer.get());
  EXPECT_EQ(clock.waits(), 0u);
}

TEST(SteppedClock, StandingStillItPassesTimeOnlyByMoves) {
  SteppedClock clock(SteppedClock::Runs::only_when_moved);
  const Instant start = clock.now();
  Waiting waiting(clock, start + 10ms);
  ASSERT_TRUE(clock.wait_for_waits(1));
  EXPECT_FALSE(waiting.ended_within(100ms));
  EXPECT_EQ(clock.now(), start);
  // It has the same deadline, still 10ms off, so its true answer can come from `ready` alone while
  // `waiting` stays blocked.
  Waiting readied(clock, start + 10ms);
  readied.make_ready();
  EXPECT_TRUE(readied.answer.get());
  clock.move_on(10ms);
  ASSERT_TRUE(waiting.ended_within(10s));
  EXPECT_FALSE(waiting.answer.get());
  EXPECT_EQ(clock.now(), start + 10ms);
}

TEST(SteppedClock, APauseEndsOnlyWhenTheClockHasMovedOnByIt) {
  SteppedClock clock(SteppedClock::Runs::only_when_moved);
  auto pausing = std::async(std::launch::async, [&clock] { clock.pause(1h); });
  ASSERT_TRUE(clock.wait_for_waits(1));
  clock.move_on(59min);
  EXPECT_EQ(pausing.wait_for(100ms), std::future_status::timeout);
  clock.move_on(1min);
  EXPECT_EQ(pausing.wait_for(10s), std::future_status::ready);
}

TEST(SteppedClock, AWaitEndsWhenReadyOrInRealTimeAsTheSteadyClockDoes) {
  SteppedClock stepped;
  const struct {
    const char* name;
    const WaitClock& clock;
  } clocks[] = {{"stepped", stepped}, {"steady", *steady_wait_clock()}};
  for (const auto& [name, clock] : clocks) {
    SCOPED_TRACE(name);
    Waiting ready(clock, Instant::max());
    Waiting readied_in_time(clock, clock.now() + 1h);
    Waiting passed(clock, clock.now() + 50ms);
    ready.make_ready();
    readied_in_time.make_ready();
    EXPECT_TRUE(ready.answer.get());
    EXPECT_TRUE(readied_in_time.answer.get());
    ASSERT_TRUE(passed.ended_within(10s));
    EXPECT_FALSE(passed.answer.get());
    // A deadline already passed does not wait at all.
    Waiting late(clock, clock.now() - 1ms);
    EXPECT_FALSE(late.answer.get());
  }
}

}  // namespace
}  // namespace corvane
