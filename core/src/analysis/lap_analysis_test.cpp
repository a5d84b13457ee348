/*
 * Pins down the stored JSON form of a lap's analysis: the exact text written, and which incomplete
 * or odd texts are still read and which are refused.
 */
#include "analysis/lap_analysis.h"

#include <gtest/gtest.h>

namespace corvane::analysis {
namespace {

TEST(LapAnalysis, IsStoredWithEveryMemberInAFixedOrder) {
  LapAnalysis lap;
  lap.lap = 2;
  lap.time_ms = 90'000;
  // A known false must be written as false, distinct from the null of an absent figure such as
  // lockup.
  lap.braking.emplace_back().abs = false;
  lap.aids.lockups = 3;
  EXPECT_EQ(
      lap.serialize(),
      R"({"lapId":"","lap":2,"timeMs":90000.0,"valid":false,"lengthM":0.0,"braking":[{)"
      R"("startM":0.0,"startFrac":0.0,"endM":0.0,"startMs":0.0,"entrySpeed":0.0,"minSpeed":0.0,)"
      R"("minSpeedM":0.0,"peakBrake":0.0,"timeToPeakS":0.0,"durationS":0.0,"trailS":null,)"
      R"("coastS":0.0,"fullThrottleM":null,"gearEntry":null,"gearMin":null,"lockup":null,)"
      R"("abs":false}],"wheels":null,"engine":{"maxRpm":null,"limiterPct":null,"waterMax":null,)"
      R"("oilMax":null,"oilPressureMin":null},"aids":{"lockups":3,"wheelspins":null,"absS":null,)"
      R"("tcS":null,"offTracks":null},"dynamics":{"maxLateralG":null,"maxBrakingG":null,)"
      R"("maxSteeringDeg":null,"maxSteeringPct":null},"fullThrottlePct":null,"coastingPct":null,)"
      R"("fuelUsed":null,"splits":[],"channels":[],"inPit":false})");
}

TEST(LapAnalysis, ReadsSparseRecordsAndRefusesDamagedOnes) {
  EXPECT_EQ(LapAnalysis::deserialize("{}"), LapAnalysis{});
  for (const char* text : {
           R"({"lap":1,"later":{"a":[1]},"fuelUsed":null,"braking":[{}],"engine":{}})",
           R"({"lap":1,"wheels":[{},{},{},{}],"aids":[],"dynamics":[1]})",
           R"(["id",1])",
       }) {
    // A refused text falls back to a default analysis with lap 0 and so fails here. The array
    // forms give members by position, where lap comes second.
    EXPECT_EQ(LapAnalysis::deserialize(text).value_or(LapAnalysis{}).lap, 1u) << text;
  }
  // Refused are three wheels instead of four, a repeated member, a negative unsigned number, null
  // for a plain number or record, and text after the value.
  for (const char* text : {R"({"wheels":[{},{},{}]})", R"({"lap":1,"lap":1})", R"({"lap":-1})",
                           R"({"timeMs":null})", R"({"engine":null})", "{} {}"}) {
    EXPECT_FALSE(LapAnalysis::deserialize(text)) << text;
  }
}

}  // namespace
}  // namespace corvane::analysis
