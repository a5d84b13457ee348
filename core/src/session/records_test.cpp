/*
 * Pins down the exact JSON text of laps, race updates, session contexts, car standings and
 * notices, both written and read. Most tests compare whole strings, so a renamed key, another
 * order of members or a changed number format fails them. Others read older, shortened or faulty
 * texts and check the defaults or the precise error message.
 */
#include <cmath>
#include <limits>

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/numbers.h"
#include "base/testing/results.h"
#include "games/car_standing.h"
#include "games/context.h"
#include "session/lap_summary.h"
#include "session/session_event.h"
#include "session/update.h"

// Stored laps, journals and session files hold these texts, so their form must not drift.
namespace corvane::session {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::HasSubstr;

// Has no lap id, invalid reason, fuel, trace, rewind or drift members, and writes some numbers
// without a fraction. Laps stored like this must stay readable.
constexpr std::string_view oldest_lap =
    R"({"number":-1,"timeMs":81234,"estimated":true,"valid":false,"avgSpeed":50,"maxSpeed":70.5,)"
    R"("fullThrottlePct":60,"brakingPct":15,"coastingPct":5,"offTrackEvents":2,)"
    R"("sectorTimes":[30000,null],"hasSamples":true})";

TEST(LapSummary, ReadsTheOldestFormAndWritesTheCurrentOne) {
  LapSummary lap = must(json::read<LapSummary>(oldest_lap));
  // Members absent from the old text appear with their defaults, and whole numbers in
  // floating-point fields gain a fraction: 81234 becomes 81234.0.
  EXPECT_EQ(json::write(lap),
            R"({"lapId":"","number":-1,"timeMs":81234.0,"estimated":true,"valid":false,)"
            R"("invalidReason":null,"fuelUsed":null,"avgSpeed":50.0,"maxSpeed":70.5,)"
            R"("fullThrottlePct":60.0,"brakingPct":15.0,"coastingPct":5.0,"offTrackEvents":2,)"
            R"("sectorTimes":[30000.0,null],"hasSamples":true,"hasTrace":false,"rewinds":0,)"
            R"("drift":false})");

  lap.setup.emplace();
  // An absent setup is left out altogether, as the text above shows, whereas an empty one is
  // written as an empty list.
  EXPECT_THAT(json::write(lap), HasSubstr(R"("hasTrace":false,"setup":[],"rewinds")"));
  // The lap id is not asked for, although it is written first; the number is the first member that
  // must be there.
  EXPECT_EQ(error_of(json::read<LapSummary>("{}")), "missing field `number` at line 1 column 2");
}

TEST(LapSummary, ReadsBackWhateverItWrote) {
  LapSummary lap = must(json::read<LapSummary>(oldest_lap));
  // JSON has no way to write NaN, so this checks that an unknown speed comes back as unknown and
  // not as 0.
  lap.avg_speed = no_value;
  lap.setup = {{.key = "frontWing", .value = 1.5}};

  const LapSummary read = must(json::read<LapSummary>(json::write(lap)));
  EXPECT_TRUE(std::isnan(read.avg_speed));
  EXPECT_EQ(read.setup, lap.setup);
  EXPECT_EQ(read.sector_times, lap.sector_times);
  EXPECT_EQ(read.fuel_used, std::nullopt);
  // A setup comes from the game's text, whose numbers are finite: a null value is no setup value.
  EXPECT_THAT(error_of(json::read<LapSummary>(
                  std::string(oldest_lap)
                      .insert(oldest_lap.size() - 1, R"(,"setup":[["frontWing",null]])"))),
              HasSubstr("invalid type: null, expected f64"));
}

TEST(RaceUpdate, KeepsItsJournalForm) {
  constexpr std::string_view text =
      R"({"events":[{"id":"e","atMs":5,"kind":"pitExit","lap":3,"lapId":null,"position":2,)"
      R"("durationMs":25000.0,"stationaryMs":null,"complete":true}],)"
      R"("observation":{"observedAtMs":5,"position":null,"standings":[],)"
      R"("pitSignalAvailable":true,"isFinal":false,"provenance":"normalizedTelemetry"}})";
  const RaceUpdate update = must(json::read<RaceUpdate>(text));
  EXPECT_EQ(update.events.at(0).kind, SessionEventKind::pit_exit);
  // Compares the text character for character, so null members, their order and the fraction in
  // 25000.0 are all fixed.
  EXPECT_EQ(json::write(update), text);
}

TEST(SessionContext, IsWrittenWholeAndReadWithDefaults) {
  EXPECT_EQ(json::write(must(json::read<games::SessionContext>("{}"))),
            R"({"gameId":null,"carKey":null,"vehicleClassKey":null,"vehicleClassName":null,)"
            R"("trackKey":null,"sessionType":"unknown","fuelUnit":null,"contextOrigin":""})");
  // The array form goes by position, so the second entry is the car key. Members past the end of a
  // short array take their defaults.
  const games::SessionContext cut_short = must(json::read<games::SessionContext>(R"(["f1","k"])"));
  EXPECT_EQ(cut_short.car_key, "k");
  EXPECT_EQ(cut_short.session_type, games::SessionType::unknown);
  // A member may be left out and take its default, but an explicit null is refused for the session
  // type and the origin, as is an unknown fuel unit.
  for (const char* refused :
       {R"({"sessionType":null})", R"({"contextOrigin":null})", R"({"fuelUnit":"l"})"}) {
    EXPECT_FALSE(json::read<games::SessionContext>(refused)) << refused;
  }
  // The spelling is timeTrial, so the form with an underscore is refused. Column 27 is the closing
  // quote of the bad value.
  EXPECT_EQ(error_of(json::read<games::SessionContext>(R"({"sessionType":"time_trial"})")),
            "unknown variant `time_trial`, expected one of `practice`, `qualifying`, `race`, "
            "`timeTrial`, `unknown` at line 1 column 27");
}

TEST(CarStanding, LeavesOutOnlyTheLastThreeWhenAbsent) {
  constexpr std::string_view least =
      R"({"position":0,"name":"A","inPit":false,"out":false,"player":true})";
  games::CarStanding standing = must(json::read<games::CarStanding>(least));
  // Most absent values are written as null. Only the lap fraction, x and z vanish from the object,
  // so that a standing without them keeps this form.
  EXPECT_EQ(json::write(standing),
            R"({"position":0,"name":"A","team":null,"number":null,"class":null,)"
            R"("classPosition":null,"laps":null,"lastLapMs":null,"bestLapMs":null,"gapMs":null,)"
            R"("lapsDown":null,"intervalMs":null,"inPit":false,"pitStops":null,"tyre":null,)"
            R"("tyreAgeLaps":null,"out":false,"player":true})");

  // A value that is present but NaN is written as null and not left out; z, which is absent, stays
  // out. An x of 0 is a real value and must be written.
  standing.lap_fraction = std::numeric_limits<float>::quiet_NaN();
  standing.x = 0.0F;
  EXPECT_THAT(json::write(standing),
              ::testing::EndsWith(R"("player":true,"lapFraction":null,"x":0.0})"));
  const games::CarStanding read = must(json::read<games::CarStanding>(json::write(standing)));
  // Null reads back as absent, so a NaN lap fraction does not survive the round trip as NaN.
  EXPECT_EQ(read.lap_fraction, std::nullopt);
  EXPECT_EQ(read.x, 0.0F);
  EXPECT_EQ(error_of(json::read<games::CarStanding>(R"({"name":"A","out":false})")),
            "missing field `position` at line 1 column 24");

  // The array form gives every member, the three that the object form leaves out included.
  constexpr std::string_view twenty =
      R"([0,"A",null,null,null,null,null,null,null,null,null,null,false,null,null,null,false,)"
      R"(true,null,null)";
  // The text holds 20 values and ends with x. Unlike a session context, a standing refuses an
  // array that is too short, even when only the optional z is lacking.
  EXPECT_THAT(error_of(json::read<games::CarStanding>(std::string(twenty) + "]")),
              HasSubstr("expected struct CarStanding with 21 elements"));
  EXPECT_EQ(must(json::read<games::CarStanding>(std::string(twenty) + ",null]")).z, std::nullopt);
}

TEST(SessionUpdate, IsWrittenAsANotice) {
  // The kind comes first and names the type of update, with the update's own members beside it and
  // not nested.
  EXPECT_EQ(json::write(SessionUpdate(ReferenceUpdated{.lap = 2, .time_ms = 90000})),
            R"({"kind":"referenceUpdated","lap":2,"timeMs":90000.0})");
}

}  // namespace
}  // namespace corvane::session
