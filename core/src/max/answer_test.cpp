/*
 * Pins down how values become clip names and which clips a question gets. The first two tests call
 * the clip makers directly with numbers at the edges of rounding and range. The rest fill an
 * otherwise empty frame slot by slot and compare the whole clip list, so the order of clips
 * matters as much as their names.
 */
#include "max/answer.h"

#include <gmock/gmock.h>

#include "normalized/frame.h"

namespace corvane::max {
namespace {

using Clips = std::vector<std::string>;
using ::testing::ElementsAre;
using ::testing::Optional;

// Rounding comes before the range check. 83456 ms rounds to 83.5 s, 239960 ms to 240.0 s, which
// has no clip, and 19940 ms to 19.9 s, just under the first one, while 19950 ms reaches 20.0 s and
// is spoken.
TEST(ClipMakers, RoundAndClampIntoTheirSeries) {
  EXPECT_THAT(lap_time_clips(83456), Optional(LapTimeClips{"lt83", "ltd5"}));
  EXPECT_EQ(lap_time_clips(239960), std::nullopt);
  EXPECT_EQ(lap_time_clips(19940), std::nullopt);
  EXPECT_THAT(lap_time_clips(19950), Optional(LapTimeClips{"lt20", "ltd0"}));

  // Gaps lose their sign and are spoken in tenths, at least one, until rounding reaches ten
  // seconds: 9949 ms is 99 tenths, but 9950 ms rounds to 100 and moves to whole seconds, capped at
  // 60. An absent gap also lands on gp1.
  const std::vector<std::pair<double, std::string>> gaps{{40, "gp1"},     {-250, "gp3"},
                                                         {9949, "gp99"},  {9950, "gs10"},
                                                         {75000, "gs60"}, {no_value, "gp1"}};
  for (const auto& [gap_ms, clip] : gaps) {
    EXPECT_EQ(gap_clip(gap_ms), clip) << gap_ms;
  }
  EXPECT_EQ(liters_clip(0.99), "f_liters_under1");
  EXPECT_EQ(liters_clip(42.5), "li43");
  EXPECT_EQ(liters_clip(140), "li100");
  EXPECT_EQ(fuel_laps_clip(0.9), "f_fuel_none");
  EXPECT_EQ(fuel_laps_clip(12.99), "fl12");
  EXPECT_EQ(fuel_laps_clip(75), "fl60");
  EXPECT_EQ(percent_clip(-3), "pc0");
  EXPECT_EQ(percent_clip(99.5), "pc100");

  // Above 150 the expected clips are 20 degrees apart, after a first rounding to whole degrees:
  // 169.9 becomes 170, then 180, where dividing directly would give 160. For 1205 the nearest step
  // is 1200, yet there is no clip, so the limit applies before the step.
  const std::vector<std::pair<double, std::optional<std::string>>> temperatures{
      {-0.4, "tp0"},    {-0.6, std::nullopt}, {150.4, "tp150"},   {151, "tp160"},
      {160.4, "tp160"}, {169.9, "tp180"},     {1200.4, "tp1200"}, {1205, std::nullopt}};
  for (const auto& [celsius, clip] : temperatures) {
    EXPECT_EQ(temperature_clip(celsius), clip) << celsius;
  }
}

TEST(ClipMakers, RemainingPrefersLapsToTime) {
  normalized::NormalizedFrame frame = normalized::empty_frame();
  EXPECT_EQ(remaining_clip(frame), std::nullopt);
  frame[slot::session_time_remaining] = 59999;
  EXPECT_EQ(remaining_clip(frame), "f_last_minute");
  frame[slot::session_time_remaining] = 60000;
  EXPECT_EQ(remaining_clip(frame), "rm1");
  const std::vector<std::pair<double, std::string>> laps{
      {1.2, "rl2"}, {0.6, "f_final_lap"}, {75, "rl70"}};
  // The 60000 ms set above stays in the frame, so each case shows laps winning over time. Part
  // laps round up: 1.2 left is two laps to drive, 0.6 the final one.
  for (const auto& [left, clip] : laps) {
    frame[slot::session_race_laps_remaining] = left;
    EXPECT_EQ(remaining_clip(frame), clip) << left;
  }
}

class Answers : public ::testing::Test {
 protected:
  MaxAnswer ask(MaxIntent intent, bool comments = true, uint32_t number = 0) {
    return answer(intent, number, frame, standings, facts, comments);
  }
  Clips clips(MaxIntent intent, bool comments = true) { return ask(intent, comments).clips; }

  normalized::NormalizedFrame frame = normalized::empty_frame();
  std::vector<games::CarStanding> standings;
  MaxFacts facts;
};

TEST_F(Answers, MissingTelemetryHasASpokenFallback) {
  for (const MaxIntent intent :
       {MaxIntent::Delta, MaxIntent::Fuel, MaxIntent::Position, MaxIntent::Tyres,
        MaxIntent::TyreWear, MaxIntent::Damage, MaxIntent::WhoAround, MaxIntent::Report,
        MaxIntent::Engine, MaxIntent::Weather, MaxIntent::FastestLap, MaxIntent::WhereLosing}) {
    EXPECT_THAT(clips(intent), ElementsAre("f_no_data")) << static_cast<int>(intent);
  }
  EXPECT_THAT(clips(MaxIntent::LastLap), ElementsAre("f_no_lap"));
  EXPECT_THAT(clips(MaxIntent::Pace), ElementsAre("f_no_lap"));
  for (const MaxIntent intent :
       {MaxIntent::FuelToFinish, MaxIntent::FuelToAdd, MaxIntent::PitAdvice}) {
    EXPECT_THAT(clips(intent), ElementsAre("f_race_only"));
  }
}

TEST_F(Answers, FuelInARace) {
  frame[slot::timing_total_laps] = 20;
  frame[slot::fuel_surplus_laps] = -1.5;
  frame[slot::fuel_deficit_liters] = 7.2;
  frame[slot::session_race_laps_remaining] = 6;
  frame[slot::fuel_avg3] = 0.42;
  frame[slot::fuel_laps_remaining] = 4.5;
  EXPECT_THAT(clips(MaxIntent::FuelToFinish),
              ElementsAre("f_fuel_short", "fs8", "sv12", "c_tight"));
  EXPECT_THAT(clips(MaxIntent::FuelUsage), ElementsAre("fu5"));
  EXPECT_THAT(clips(MaxIntent::FuelToAdd), ElementsAre("f_add_fuel", "li8"));
  EXPECT_THAT(clips(MaxIntent::PitAdvice), ElementsAre("f_pit_fuel", "fl4"));
  frame[slot::fuel_avg3] = 2.36;
  EXPECT_THAT(clips(MaxIntent::FuelUsage), ElementsAre("fu24"));
  // The deficit of 7.2 is still in the frame, so the surplus turning positive is what changes both
  // answers.
  frame[slot::fuel_surplus_laps] = 0.5;
  EXPECT_THAT(clips(MaxIntent::FuelToFinish), ElementsAre("f_fuel_ok_tight", "c_tight"));
  EXPECT_THAT(clips(MaxIntent::PitAdvice), ElementsAre("f_pit_none", "c_calm"));
  EXPECT_THAT(clips(MaxIntent::PitAdvice, false), ElementsAre("f_pit_none"));
}

TEST_F(Answers, TyresAndDamage) {
  const std::array<double, 4> temperatures{110.4, 90, 60, 80};
  // The four wheels occupy consecutive slots from the front left; the third is the rear left, as
  // f_rl_cold shows.
  std::ranges::copy(temperatures, frame.begin() + slot::tyres_fl_temperature);
  EXPECT_THAT(clips(MaxIntent::Tyres),
              ElementsAre("f_fl_hot", "tp110", "f_rl_cold", "tp60", "c_tyres"));
  std::ranges::fill_n(frame.begin() + slot::tyres_fl_temperature, 4, 80.0);
  EXPECT_THAT(clips(MaxIntent::Tyres), ElementsAre("f_tyres_ok", "tp80"));

  const std::array<double, 4> wear{61, 20, 30, 61};
  std::ranges::copy(wear, frame.begin() + slot::tyres_fl_wear);
  EXPECT_THAT(clips(MaxIntent::TyreWear), ElementsAre("f_worst_fl", "pc61", "c_box_soon"));

  // Wear of 12 on the engine is not reported as damage, while 7 on one side of the front wing is,
  // with the other side absent.
  frame[slot::damage_engine_wear] = 12;
  EXPECT_THAT(clips(MaxIntent::Damage), ElementsAre("f_no_damage"));
  frame[slot::damage_front_wing_right] = 7;
  frame[slot::damage_gearbox_wear] = 45;
  EXPECT_THAT(clips(MaxIntent::Damage),
              ElementsAre("f_dmg_front_wing", "pc7", "f_dmg_gearbox", "pc45"));
}

TEST_F(Answers, WhoIsAroundIsShownAsANote) {
  frame[slot::race_position] = 1;
  // The rows are out of order, so neighbours must be found by position, not by index.
  standings = {{.position = 3, .name = "Third"}, {.position = 2, .name = "Second"}};
  const MaxAnswer leading = ask(MaxIntent::WhoAround);
  EXPECT_THAT(leading.clips, ElementsAre("f_leading", "f_names"));
  EXPECT_EQ(leading.note, "▼ P2 Second");
  frame[slot::race_position] = 2;
  standings.push_back({.position = 1, .name = "First"});
  const MaxAnswer between = ask(MaxIntent::WhoAround);
  EXPECT_THAT(between.clips, ElementsAre("f_names"));
  EXPECT_EQ(between.note, "▲ P1 First  ·  ▼ P3 Third");
  EXPECT_EQ(ask(MaxIntent::GapAhead).note, std::nullopt);
}

TEST_F(Answers, RaceGapsAndReport) {
  frame[slot::race_position] = 3;
  frame[slot::race_car_count] = 3;
  frame[slot::race_gap_ahead] = 800;
  frame[slot::race_gap_behind] = 1200;
  frame[slot::session_race_laps_remaining] = 4;
  EXPECT_THAT(clips(MaxIntent::GapAhead), ElementsAre("f_gap_ahead", "gp8", "c_attack"));
  // Third of three cars means nobody is behind, even with a gap of 1200 in the frame.
  EXPECT_THAT(clips(MaxIntent::GapBehind), ElementsAre("f_nobody_behind"));
  EXPECT_THAT(clips(MaxIntent::Report),
              ElementsAre("po3", "rl4", "f_gap_ahead", "gp8", "f_gap_behind", "gp12"));
  EXPECT_THAT(clips(MaxIntent::RemindBox), ElementsAre("f_remind_what"));
  EXPECT_THAT(ask(MaxIntent::RemindBox, true, 70).clips, ElementsAre("f_remind_ok", "vl70"));
}

}  // namespace
}  // namespace corvane::max
