#include "engineer/rules.h"

#include <gmock/gmock.h>

#include "engineer/queue.h"

namespace corvane::engineer {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Frames 100 ms apart; each keeps what it was given until changed.
class Drive : public ::testing::Test {
 protected:
  Drive() {
    frame[slot::vehicle_speed] = 5;
    frame[slot::flags_on_track] = 1;
  }

  // The keys delivered over that many milliseconds.
  std::vector<std::string> run(double for_ms) {
    std::vector<std::string> said;
    for (const double end = now + for_ms; now < end;) {
      now += 100;
      if (const auto callout = evaluate_rules(state, frame, now)) {
        said.push_back(callout->id);
      }
    }
    return said;
  }

  bool queued(Clip key) const { return state.queue.contains(key); }

  EngineerState state;
  normalized::NormalizedFrame frame = normalized::empty_frame();
  double now = 0;
};

TEST_F(Drive, CallsTheStartOnceWithColdTyres) {
  std::ranges::fill_n(frame.begin() + slot::tyres_fl_temperature, 4, 40.0);
  EXPECT_THAT(run(1000), IsEmpty());
  frame[slot::vehicle_speed] = 12;
  const auto callout = evaluate_rules(state, frame, now += 100);
  ASSERT_TRUE(callout);
  EXPECT_EQ(callout->id, "saida_02");
  EXPECT_EQ(callout->tier, EngineerTier::important);
  EXPECT_TRUE(state.cold_tyres);
  EXPECT_THAT(run(60000), IsEmpty());

  std::ranges::fill_n(frame.begin() + slot::tyres_fl_temperature, 4, 80.0);
  frame[slot::inputs_throttle] = 100;
  frame[slot::inputs_brake] = 0;
  EXPECT_THAT(run(70000), ElementsAre("pneu_01"));
}

TEST_F(Drive, AFlagCountsOnceItHeldForOneAndAHalfSeconds) {
  frame[slot::vehicle_speed] = 30;
  EXPECT_THAT(run(100), ElementsAre("geral_03"));
  const auto green = normalized::code_value(normalized::RaceFlag::green);
  const auto yellow = normalized::code_value(normalized::RaceFlag::yellow);
  frame[slot::session_flag] = green;
  EXPECT_THAT(run(3000), IsEmpty());

  for (int i = 0; i < 20; ++i) {
    frame[slot::session_flag] = i % 2 == 0 ? yellow : green;
    EXPECT_THAT(run(1400), IsEmpty());
  }
  // Held from its first frame to one 1.5 s later.
  frame[slot::session_flag] = yellow;
  EXPECT_THAT(run(1500), IsEmpty());
  EXPECT_THAT(run(100), ElementsAre("bandeira_01"));
  frame[slot::session_flag] = green;
  EXPECT_THAT(run(4800), IsEmpty());
  EXPECT_THAT(run(200), ElementsAre("bandeira_02"));

  const auto red = normalized::code_value(normalized::RaceFlag::red);
  frame[slot::session_flag] = red;
  EXPECT_THAT(run(6000), ElementsAre("bandeira_05"));
  frame[slot::session_flag] = normalized::code_value(normalized::RaceFlag::white);
  run(6000);
  frame[slot::session_flag] = red;
  EXPECT_THAT(run(6000), ElementsAre("bandeira_05"));
  EXPECT_THAT(run(30000), IsEmpty());
}

TEST_F(Drive, AFlagRightAfterACallWaitsForTheSpacing) {
  frame[slot::vehicle_speed] = 30;
  EXPECT_THAT(run(100), ElementsAre("geral_03"));
  frame[slot::session_flag] = normalized::code_value(normalized::RaceFlag::yellow);
  EXPECT_THAT(run(4900), IsEmpty());
  EXPECT_THAT(run(100), ElementsAre("bandeira_01"));
  EXPECT_EQ(now, 5100);
}

TEST_F(Drive, PitLaneRefuelAndWear) {
  frame[slot::vehicle_speed] = 30;
  frame[slot::fuel_level] = 10;
  run(100);
  std::ranges::fill_n(frame.begin() + slot::tyres_fl_wear, 4, 80.0);
  run(100);
  EXPECT_TRUE(state.said_this_stint.test(static_cast<size_t>(Clip::pneu_08)));
  std::ranges::fill_n(frame.begin() + slot::tyres_fl_wear, 4, 10.0);
  frame[slot::fuel_level] = 11.5;
  run(100);
  EXPECT_FALSE(state.said_this_stint.any());
  frame[slot::tyres_fl_wear] = 92;
  run(100);
  EXPECT_TRUE(queued(Clip::box_01));

  frame[slot::flags_in_pit_lane] = 0;
  frame[slot::flags_pit_limiter] = 0;
  run(100);
  frame[slot::flags_in_pit_lane] = 1;
  run(100);
  EXPECT_TRUE(queued(Clip::box_03));
  frame[slot::flags_in_pit_lane] = 0;
  run(100);
  EXPECT_TRUE(queued(Clip::box_04));
  EXPECT_TRUE(state.cold_tyres);
  // Once the pit lane is reported, a refuel is no new stint.
  run(100);
  frame[slot::fuel_level] = 50;
  const ClipSet said = state.said_this_stint;
  run(100);
  EXPECT_EQ(state.said_this_stint, said);
}

TEST_F(Drive, FuelShortfallsAfterTwoLapsOncePerStint) {
  frame[slot::vehicle_speed] = 30;
  frame[slot::fuel_laps_remaining] = 8;
  frame[slot::session_race_laps_remaining] = 9;
  run(100);
  EXPECT_FALSE(queued(Clip::combustivel_04));
  state.laps_counted = 2;
  run(100);
  EXPECT_TRUE(queued(Clip::combustivel_04));
  frame[slot::fuel_laps_remaining] = 1.2;
  frame[slot::session_race_laps_remaining] = 1.5;
  run(100);
  EXPECT_TRUE(queued(Clip::combustivel_03));

  frame[slot::timing_total_laps] = 20;
  frame[slot::fuel_laps_remaining] = 10.5;
  frame[slot::session_race_laps_remaining] = 10;
  run(100);
  EXPECT_TRUE(queued(Clip::combustivel_01));
}

TEST_F(Drive, HeatMustLastBeforeItIsCalled) {
  frame[slot::vehicle_speed] = 30;
  std::ranges::fill_n(frame.begin() + slot::tyres_fl_temperature, 4, 111.0);
  std::ranges::fill_n(frame.begin() + slot::brakes_fl_temperature, 4, 900.0);
  frame[slot::brakes_rr_temperature] = 951;
  run(10100);
  EXPECT_FALSE(queued(Clip::freio_01));
  run(100);
  EXPECT_TRUE(queued(Clip::freio_01));
  run(9900);
  EXPECT_FALSE(queued(Clip::pneu_03));
  run(100);
  EXPECT_TRUE(queued(Clip::pneu_03));
  EXPECT_FALSE(state.tyres_hot_since);
}

TEST_F(Drive, GreenAfterTheSafetyCarWarnsOfColdBrakes) {
  frame[slot::vehicle_speed] = 30;
  std::ranges::fill_n(frame.begin() + slot::brakes_fl_temperature, 4, 200.0);
  frame[slot::session_flag] = normalized::code_value(normalized::RaceFlag::safety_car);
  EXPECT_THAT(run(1600), ElementsAre("geral_03"));
  EXPECT_THAT(run(5000), ElementsAre("bandeira_03"));
  frame[slot::session_flag] = normalized::code_value(normalized::RaceFlag::green);
  run(1600);
  EXPECT_TRUE(queued(Clip::freio_02));
  EXPECT_FALSE(state.safety_car_seen);
}

TEST_F(Drive, DamageAddsUpToTenBeforeACall) {
  frame[slot::vehicle_speed] = 30;
  frame[slot::damage_floor] = 5;
  run(100);
  frame[slot::damage_floor] = 14.9;
  run(100);
  EXPECT_FALSE(queued(Clip::incidente_03));
  EXPECT_EQ(state.damage_baseline, 5);
  frame[slot::damage_sidepod] = 0.1;
  run(100);
  EXPECT_TRUE(queued(Clip::incidente_03));
  EXPECT_EQ(state.damage_baseline, 15);
  frame[slot::damage_floor] = 0;
  run(100);
  EXPECT_EQ(state.damage_baseline, 0.1);
}

TEST_F(Drive, PositionsAreCalledOnceConfirmed) {
  frame[slot::vehicle_speed] = 30;
  frame[slot::race_position] = 5;
  run(4000);
  state.laps_counted = 1;
  frame[slot::race_position] = 4;
  run(1000);
  frame[slot::race_position] = 3;
  EXPECT_THAT(run(60000), ElementsAre("posicao_01"));
  frame[slot::race_position] = 1;
  state.last_position_call_at = -infinity;
  EXPECT_THAT(run(60000), ElementsAre("posicao_03"));
}

TEST_F(Drive, ACarWithinAQuarterSecondInALongBattleIsAttacked) {
  frame[slot::vehicle_speed] = 60;
  frame[slot::race_position] = 3;
  frame[slot::race_gap_ahead] = 200;
  EXPECT_THAT(run(20000), ElementsAre("geral_03"));
  EXPECT_THAT(run(100), ElementsAre("posicao_06"));
  EXPECT_THAT(run(30000), IsEmpty());
  frame[slot::race_gap_ahead] = 500;
  run(100);
  frame[slot::race_gap_ahead] = 200;
  EXPECT_THAT(run(9700), IsEmpty());
  EXPECT_THAT(run(200), ElementsAre("posicao_06"));
  EXPECT_EQ(state.attack_calls, 2u);

  frame[slot::race_gap_ahead] = 3000;
  run(10100);
  EXPECT_TRUE(state.battle_since);
  run(100);
  EXPECT_FALSE(state.battle_since);
  EXPECT_EQ(state.attack_calls, 0u);
}

TEST_F(Drive, OutsideARaceNeitherPositionsNorBattlesCount) {
  frame[slot::vehicle_speed] = 60;
  frame[slot::race_gap_ahead] = 200;
  frame[slot::session_starting_grid_position] = 4;
  run(30000);
  EXPECT_FALSE(state.battle_since);
  EXPECT_FALSE(state.grid_position);
}

TEST_F(Drive, ALongStopOffTrackStartsAfresh) {
  frame[slot::vehicle_speed] = 30;
  run(1000);
  frame[slot::flags_on_track] = 0;
  run(4900);
  frame[slot::flags_on_track] = 1;
  run(100);
  EXPECT_TRUE(state.started);
  frame[slot::flags_on_track] = 0;
  run(5000);
  frame[slot::flags_on_track] = 1;
  EXPECT_THAT(run(100), ElementsAre("geral_03"));
  EXPECT_TRUE(state.said_this_session.test(static_cast<size_t>(Clip::geral_03)));

  frame[slot::vehicle_speed] = 0;
  evaluate_rules(state, frame, now - 1001);
  EXPECT_FALSE(state.started);
}

}  // namespace
}  // namespace corvane::engineer
