/*
 * Runs the queue against a clock set by hand: a test writes state.now before queueing, or calls
 * at, which moves the time and runs deliver. A delivered clip leaves the queue and restarts the
 * spacing, so later expectations in a test build on earlier ones.
 */
#include "engineer/queue.h"

#include <gmock/gmock.h>

namespace corvane::engineer {
namespace {

using Tier = EngineerTier;

class Delivery : public ::testing::Test {
 protected:
  // The key delivered at that time, if any.
  std::optional<std::string> at(double now_ms) {
    state.now = now_ms;
    const auto callout = deliver(state);
    return callout ? std::optional(callout->id) : std::nullopt;
  }

  EngineerState state;
};

TEST_F(Delivery, RefusesLevelCooldownAndDuplicatesButKeepsTheFirstQueueingTime) {
  state.level = EngineerLevel::essential;
  say_once_per_stint(state, Clip::pneu_08, Tier::important, false);
  queue_clip(state, Clip::combustivel_04, Tier::important, false);
  queue_clip(state, Clip::bandeira_01, Tier::critical, true);
  EXPECT_EQ(state.queue.size(), 2u);
  state.level = EngineerLevel::normal;
  // The refused attempt above already used up the key for this stint, so the normal level does not
  // bring it back.
  say_once_per_stint(state, Clip::pneu_08, Tier::important, false);
  EXPECT_EQ(state.queue.size(), 2u);

  state.now = 1000;
  queue_clip(state, Clip::bandeira_01, Tier::critical, true);
  EXPECT_EQ(state.queue[1].queued_at, 0);
  // Aged exactly 8000 ms, the clip is at its limit and still goes out. Had the second queueing
  // refreshed it, its time would read 1000.
  EXPECT_EQ(at(8000), "bandeira_01");

  set_cooldown(state, Clip::volta_09, 3000);
  state.now = 10999;
  queue_clip(state, Clip::volta_09, Tier::important, false);
  // Replaces the earlier end at 11000 with 10999 + 2000 = 12999.
  set_cooldown(state, Clip::volta_09, 2000);
  state.now = 12998;
  queue_clip(state, Clip::volta_09, Tier::important, false);
  EXPECT_FALSE(state.queue.contains(Clip::volta_09));
  state.now = 12999;
  queue_clip(state, Clip::volta_09, Tier::important, false);
  EXPECT_TRUE(state.queue.contains(Clip::volta_09));
}

TEST_F(Delivery, SpacesClipsAndDropsCriticalOnesThatWaitedTooLong) {
  queue_clip(state, Clip::bandeira_01, Tier::critical, true);
  EXPECT_EQ(at(0), "bandeira_01");
  state.now = 1000;
  queue_clip(state, Clip::bandeira_04, Tier::critical, true);
  state.now = 2000;
  queue_clip(state, Clip::bandeira_03, Tier::critical, true);
  EXPECT_EQ(at(4999), std::nullopt);
  EXPECT_EQ(at(5000), "bandeira_04");
  EXPECT_EQ(at(9999), std::nullopt);
  // The spacing is met by now, but bandeira_03 has waited 8001 ms and is dropped.
  EXPECT_EQ(at(10001), std::nullopt);
  EXPECT_TRUE(state.queue.empty());
}

TEST_F(Delivery, ImportantClipsOffTheStraightWaitFifteenSeconds) {
  // Puts the gap at 39999 ms by the first check, so only the 15 s wait can hold the clips back.
  state.last_delivery_at = -25000;
  queue_clip(state, Clip::pneu_08, Tier::important, false);
  queue_clip(state, Clip::freio_01, Tier::important, false);
  EXPECT_EQ(at(14999), std::nullopt);
  EXPECT_EQ(at(15000), "pneu_08");
  // freio_01 has waited long enough, but the gap is 19999 ms, and below 20 s only pressing clips
  // pass.
  EXPECT_EQ(at(34999), std::nullopt);
  EXPECT_EQ(at(35000), "freio_01");
}

TEST_F(Delivery, InfoNeedsAStraightAMinuteAndThreeLaps) {
  queue_clip(state, Clip::volta_01, Tier::info, false);
  EXPECT_EQ(at(0), std::nullopt);
  state.steady_since = 0;
  EXPECT_EQ(at(1199), std::nullopt);
  EXPECT_EQ(at(1200), "volta_01");
  EXPECT_EQ(state.last_info_lap, 0u);
  state.now = 61200;
  queue_clip(state, Clip::volta_03, Tier::info, false);
  // The gap is exactly 60 s here, so the lap count alone refuses.
  EXPECT_EQ(at(61200), std::nullopt);
  state.laps_counted = 2;
  EXPECT_EQ(at(61200), std::nullopt);
  state.laps_counted = 3;
  EXPECT_EQ(at(61200), "volta_03");

  reset(state);
  EXPECT_EQ(state.level, EngineerLevel::normal);
  EXPECT_EQ(state.last_delivery_at, -infinity);
  EXPECT_TRUE(state.queue.empty());
}

TEST_F(Delivery, OrdersByTierThenAgeThenQueueing) {
  state.steady_since = -infinity;
  state.now = 0;
  queue_clip(state, Clip::volta_01, Tier::info, false);
  queue_clip(state, Clip::pneu_08, Tier::important, false);
  queue_clip(state, Clip::pneu_04, Tier::important, false);
  state.now = 100;
  queue_clip(state, Clip::box_01, Tier::critical, true);
  EXPECT_EQ(at(1000), "box_01");
  // The clips queued at 0 have all outlived their 25 or 45 s.
  EXPECT_EQ(at(70000), std::nullopt);
  queue_clip(state, Clip::pneu_05, Tier::important, false);
  queue_clip(state, Clip::pneu_06, Tier::important, false);
  // Both clips carry the same time, so the one queued first wins.
  EXPECT_EQ(at(70000), "pneu_05");
}

}  // namespace
}  // namespace corvane::engineer
