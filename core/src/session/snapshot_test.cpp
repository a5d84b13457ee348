/*
 * Checks the exact JSON of an untouched session, then the track and reference that one simulated
 * lap gives a snapshot.
 */
#include "session/snapshot.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "session/testing/driver.h"

namespace corvane::session {
namespace {

using ::testing::ContainsRegex;

TEST(Snapshot, OfANewSession) {
  Settings settings;
  settings.default_sectors = {0.5};
  // A demo's library names its tracks otherwise, but no track is known yet.
  track::TrackLibrary demo_library;
  demo_library.new_track_name = "DEMO Circuit";
  LiveSession session = new_session(std::move(demo_library), settings);
  session.session_id = "s";
  // One boundary makes two sectors, hence two nulls in each list of times. The track's name is the
  // fixed unknown one, not the library's.
  EXPECT_EQ(json::write(snapshot(session)),
            R"({"version":1,"sessionId":"s","state":"WAITING","laps":[],"reference":null,)"
            R"("referenceTrace":[],"track":{"id":null,"name":"Unknown Track","learning":true,)"
            R"("probable":false,"points":[],"lengthM":0.0,"sectors":[0.5]},)"
            R"("sectors":{"boundaries":[0.5],"best":[null,null],"last":[null,null],)"
            R"("reference":[null,null],"currentIndex":0},"bestLap":null})");
}

TEST(Snapshot, ShowsTheTrackAndAThinnedReference) {
  testing::Driver driver;
  driver.drive_lap(60'000);
  const SessionSnapshot shown = snapshot(driver.session);
  EXPECT_NEAR(shown.track.length_m, driver.circuit_length_m(), 20);
  const double spacing_m =
      driver.circuit_length_m() / static_cast<double>(shown.reference_trace.size());
  // The mean gap between points may be 3.0 to 3.8 m.
  EXPECT_NEAR(spacing_m, 3.4, 0.4);
  // The lap starts at full throttle, kept as a raw 255 and not as a percentage, in the driver's
  // gear 4.
  EXPECT_THAT(json::write(shown.reference_trace.at(0)),
              ContainsRegex(R"("throttle":255,"brake":0,"gear":4,"t":0.0)"));
  // Points are written as bare pairs of numbers, without field names.
  EXPECT_THAT(json::write(shown.track), ContainsRegex(R"("points":\[\[[-0-9.e]+,[-0-9.e]+\],)"));
}

}  // namespace
}  // namespace corvane::session
