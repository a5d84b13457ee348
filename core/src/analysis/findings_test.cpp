/*
 * Checks both lists of findings by flattening them to text with describe and comparing whole
 * strings, so an unexpected finding fails a case as surely as a missing one. costly_corner and
 * timed_lap supply baselines that the tests then alter, mostly to figures at a limit or just short
 * of it.
 */
#include "analysis/findings.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace corvane::analysis {
namespace {

// As "kind name=value name=value; kind ...".
std::string describe(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) {
    text += (text.empty() ? "" : "; ") + finding.kind;
    for (const auto& [name, value] : finding.values) {
      text += fmt::format(" {}={}", name, value);
    }
  }
  return text;
}

// A corner that costs time although the best lap drove it just like the others.
ReportZone costly_corner() {
  // The loss sits exactly on the 80 ms limit, and best equals typical, so unchanged this corner
  // yields sectionLoss alone.
  ReportZone corner;
  corner.laps = 10;
  corner.best_lap = 4;
  corner.best_start_fraction = 0.2;
  corner.typical_loss_ms = 80;
  corner.typical = {1000, 250, 100, 80, 0.5, 0.5, 1200};
  corner.best = corner.typical;
  return corner;
}

// The first case stays just short of the limits, with 7 m, 2 km/h, 9 points, 0.1 s and 9 m; the
// second reaches or passes them. Its quicker brake build-up goes unmentioned because the higher
// peak takes precedence.
TEST(Findings, SayWhatTheBestLapDidDifferentlyInACorner) {
  const struct {
    void (*change)(ReportZone&);
    const char* expected;
  } cases[] = {
      {[](ReportZone& c) { c.best = {1007, 250, 102, 89, 0.4, 0.4, 1191}; },
       "sectionLoss bestLap=4"},
      {[](ReportZone& c) { c.best = {1008, 250, 103.125, 90, 0.25, 0.25, 1190}; },
       "brakeLater bestM=1008 m=8 typicalM=1000; "
       "carryMoreSpeed bestKmh=103.13 kmh=3.13 typicalKmh=100; "
       "harderInitialBrake bestPct=90 typicalPct=80; earlierThrottle m=10; "
       "lessCoasting bestS=0.25 s=0.25"},
      {[](ReportZone& c) { c.best = {992, 250, 101, 80, 0.25, 0.5, {}}; },
       "brakeEarlier bestM=992 m=8 typicalM=1000; fasterBrakeBuild bestS=0.25 typicalS=0.5"},
      {[](ReportZone& c) { c.best.start_m = 900; }, "sectionLoss bestLap=4"},
      {[](ReportZone& c) { c.best_start_fraction.reset(); }, ""},
      {[](ReportZone& c) { c.lockup_laps = 2; }, "sectionLoss bestLap=4"},
      {[](ReportZone& c) {
         // Just under the loss limit, so only the two remarks that do not depend on it remain.
         c.typical_loss_ms = 79.9;
         c.brake_point_spread_m = 10;
         c.lockup_laps = 3;
       },
       "inconsistentBrakePoint m=10; lockups laps=3 of=10"},
  };
  for (const auto& test : cases) {
    CoachingReport report;
    // emplace_back returns a reference, so the change applies to the corner inside the report.
    test.change(report.zones.emplace_back(costly_corner()));
    EXPECT_EQ(describe(coaching_findings(report, {})), test.expected);
  }
}

TEST(Findings, KeepTheFortyLargestGainsInAStableOrder) {
  CoachingReport report;
  for (uint32_t number = 1; number <= 30; ++number) {
    ReportZone& corner = report.zones.emplace_back(costly_corner());
    corner.zone = number;
    corner.typical_loss_ms = 100 + number;
    // Gives each corner a second finding without a gain, making 60 in all, of which 40 may stay.
    corner.brake_point_spread_m = 20;
  }
  const std::vector<Finding> findings = coaching_findings(report, {});
  ASSERT_EQ(findings.size(), 40u);
  for (uint32_t i = 0; i < 40; ++i) {
    // The gains run from zone 30 down to zone 1, then the gainless remarks follow in the order
    // added: i = 30 is zone 1 and i = 39 is zone 10.
    EXPECT_EQ(findings[i].zone, i < 30 ? 30 - i : i - 29);
  }
}

LapAnalysis timed_lap(bool valid) {
  LapAnalysis lap;
  lap.valid = valid;
  lap.time_ms = 90'000;
  return lap;
}

// The invalid lap would show if it were counted: its coasting of 0 would pull the median of 6 and
// 10 from 8 down to 6. Its two excursions do count, giving 3 over 2 laps.
TEST(Findings, TakeHabitsFromValidLapsAndExcursionsFromAll) {
  std::vector laps{timed_lap(true), timed_lap(true), timed_lap(false)};
  laps[0].coasting_pct = 6;
  laps[1].coasting_pct = 10;
  laps[2].coasting_pct = 0;
  laps[0].engine.limiter_pct = 3;
  laps[0].aids = {{}, 1, {}, {}, 0};
  laps[1].aids = {{}, 4, {}, {}, 1};
  laps[2].aids = {{}, 0, {}, {}, 2};
  CoachingReport report;
  report.best_lap = LapLoss{"", 1, 90'000, true, 0};
  report.theoretical_best_ms = 89'850;
  report.consistency_ms = 500;
  report.valid_laps = 3;
  EXPECT_EQ(describe(coaching_findings(report, laps)),
            "theoreticalBest bestMs=90000 theoreticalMs=89850; consistency s=0.5; "
            "trackLimits count=3 laps=2; coasting pct=8; limiter pct=3; wheelspin perLap=2.5");

  // A gain of 149 ms and two valid laps each fall one short of their limits.
  report.theoretical_best_ms = 89'851;
  report.valid_laps = 2;
  EXPECT_EQ(describe(coaching_findings(report, {})), "");
}

TEST(Findings, NoteTyresOnlyWhenAllFourAreKnown) {
  const auto tyre = [](double temperature, double wear_start, double wear_end) {
    return Wheel{temperature, {}, {}, wear_start, wear_end, {}};
  };
  std::vector laps{timed_lap(true), timed_lap(false)};
  laps[0].fuel_used = 2.345678;
  // Wear falls from 40 to 0 here, so these tyres count as changed and the wear note rests on the
  // invalid lap alone.
  laps[0].wheels = {tyre(90, 40, 0), tyre(100, 40, 0), tyre(80, 40, 0), tyre(86, 40, 0)};
  laps[1].wheels = {tyre(0, 0, 1), tyre(0, 0, 2), tyre(0, 0, 3), tyre(0, 0, 4)};
  EXPECT_EQ(describe(tyre_and_fuel_notes(laps)),
            "tyreFrontRear diff=12 front=95 rear=83; tyreLeftRight diff=-8 left=85 right=93; "
            "tyreTemps fl=90 fr=100 rl=80 rr=86; tyreWear fl=1 fr=2 rl=3 rr=4; "
            "fuelPerLap perLap=2.35");

  (*laps[0].wheels)[3] = {};
  // Leaves only the lap with a blank fourth wheel: three known temperatures give no note.
  laps.pop_back();
  EXPECT_EQ(describe(tyre_and_fuel_notes(laps)), "fuelPerLap perLap=2.35");
}

}  // namespace
}  // namespace corvane::analysis
