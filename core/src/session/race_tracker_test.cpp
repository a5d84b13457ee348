/*
 * Drives a RaceTracker with made-up samples, one a second, and checks the events and observations
 * it gives back. The fixture holds one tracker and one input for the whole test, and collects the
 * output of every call, so each test reads as a short script followed by a look at what has piled
 * up.
 */
#include "session/race_tracker.h"

#include <gmock/gmock.h>

#include "base/numbers.h"

namespace corvane::session {
namespace {

using ::testing::ElementsAre;
using ::testing::SizeIs;
using enum SessionEventKind;

// The input persists between calls to drive, so a lap, position or standings set once goes with
// every later sample until changed.
class Race : public ::testing::Test {
 protected:
  // One sample a second.
  void drive(int seconds, PitSignal in_pit, std::optional<double> speed) {
    input.in_pit = in_pit;
    input.speed = speed;
    for (int i = 0; i < seconds; ++i) {
      // The clocks move before the update, so the first sample is at 1000 ms and not at 0.
      input.time_ms += 1000;
      input.at_ms += 1000;
      keep(standings_update(tracker, input));
    }
  }

  void keep(const RaceUpdate& update) {
    events.insert(events.end(), update.events.begin(), update.events.end());
    if (update.observation) {
      observations.push_back(*update.observation);
    }
  }

  std::vector<SessionEventKind> kinds() const {
    std::vector<SessionEventKind> found;
    for (const SessionEvent& event : events) {
      found.push_back(event.kind);
    }
    return found;
  }

  RaceTracker tracker{.session_start_ms = 77};
  StandingsInput input;
  std::vector<SessionEvent> events;
  std::vector<RaceObservation> observations;
};

TEST_F(Race, TimesAPitStop) {
  input.lap = 12;
  input.position = 4;
  drive(3, PitSignal::outside, 70);
  drive(8, PitSignal::inside, 22);
  drive(9, PitSignal::inside, 0.5);
  drive(8, PitSignal::inside, 22);
  drive(1, PitSignal::outside, 30);

  ASSERT_THAT(kinds(), ElementsAre(session_started, pit_entry, pit_exit));
  EXPECT_EQ(events[0].at_ms, 77);
  EXPECT_FALSE(events[1].complete);
  // The car is first seen inside at 4000 ms and outside again at 29,000 ms, which makes 25,000 ms.
  // Nine samples at 0.5 m/s have eight intervals between them, hence 8000 ms of standing.
  EXPECT_EQ(events[2], (SessionEvent{events[2].id, 29'000, pit_exit, 12, std::nullopt, 4, 25'000,
                                     8000, true}));
}

TEST_F(Race, AStopWithoutASpeedHasNoStationaryTime) {
  drive(1, PitSignal::outside, 70);
  drive(3, PitSignal::inside, no_value);
  drive(1, PitSignal::outside, 30);
  EXPECT_EQ(events.back().duration_ms, 3000);
  // The result must be nothing and not 0, which would claim that the car never stood still.
  EXPECT_EQ(events.back().stationary_ms, std::nullopt);
}

TEST_F(Race, LosingSightOfAStopInterruptsItAndInventsNoOther) {
  // The drive that follows adds 1000 ms. So 1500 more makes a gap of 2500 ms, over the limit of
  // 2000, and 1500 less sets the clock back by 500 ms.
  const std::function<void()> interruptions[] = {
      [&] { drive(1, PitSignal::unknown, 0); },
      [&] { input.time_ms += 1500; },
      [&] { input.time_ms -= 1500; },
      [&] { keep(pit_interrupted_update(tracker, input.at_ms)); },
  };
  drive(1, PitSignal::outside, 70);
  for (const auto& interrupt : interruptions) {
    events.clear();
    drive(3, PitSignal::inside, 0);
    interrupt();
    drive(3, PitSignal::inside, 0);
    // Leaving the lane reports no exit, as no stop is open any more. It also gives the next round
    // the outside signal that its entry needs.
    drive(1, PitSignal::outside, 70);
    ASSERT_THAT(kinds(), ElementsAre(pit_entry, pit_interrupted));
    // Three standing samples before the interruption enclose two intervals of a second.
    EXPECT_EQ(events[1].stationary_ms, 2000);
  }
}

TEST_F(Race, ObservesThePlausibleStandingsEveryFiveSeconds) {
  std::vector<games::CarStanding> cars(2);
  cars[0].position = 1;
  cars[0].gap_ms = -1;
  cars[0].last_lap_ms = 90'000;
  cars[1].position = 1001;
  input.standings = cars;
  input.position = 1;
  drive(5, PitSignal::unknown, 70);
  // The first sample is observed at running time 0, and the fifth only reaches 4000 ms.
  EXPECT_THAT(observations, SizeIs(1));

  // Leaves only the car at the implausible position 1001, so the tracker must hold on to the
  // earlier standings.
  input.standings = input.standings.subspan(1);
  input.position = 1001;
  drive(1, PitSignal::unknown, 70);
  ASSERT_THAT(observations, SizeIs(2));
  // The negative gap is expected to be gone, while the rest of the car is kept.
  cars[0].gap_ms.reset();
  EXPECT_THAT(observations[1].standings, ElementsAre(cars[0]));
  EXPECT_EQ(observations[1].position, 1);
  EXPECT_FALSE(observations[1].pit_signal_available);
}

TEST_F(Race, ReportsEachLapOnceAndNothingAfterTheEnd) {
  LapSummary lap;
  lap.lap_id = "a";
  drive(1, PitSignal::outside, 70);
  keep(lap_completed_update(tracker, 1000, lap));
  keep(lap_completed_update(tracker, 1000, lap));
  drive(1, PitSignal::inside, 20);
  keep(session_ended_update(tracker, 9000));

  lap.lap_id = "b";
  keep(lap_completed_update(tracker, 9000, lap));
  drive(6, PitSignal::outside, 70);
  keep(session_ended_update(tracker, 9000));
  EXPECT_THAT(kinds(), ElementsAre(session_started, lap_completed, pit_entry, pit_interrupted,
                                   session_ended));
  // The last sample came at 2000 ms, so the final standings bear that time although the session
  // ended at 9000.
  EXPECT_EQ(observations.back().observed_at_ms, 2000);
}

}  // namespace
}  // namespace corvane::session
