/*
 * Drives whole laps through a `Driver` and checks which one becomes the reference, whether the
 * live delta survives a change in mid-lap, and when samples from another session are accepted,
 * refused or let go.
 */
#include "session/reference.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "session/testing/driver.h"

namespace corvane::session {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;
using testing::Driver;
using ::testing::ElementsAre;

TEST(Reference, EachModeTakesItsLap) {
  Driver driver;
  LiveSession& session = driver.session;
  driver.drive_lap(62'000);
  driver.drive_lap(62'000);
  driver.input().lap_invalid = true;
  const std::string invalid_id = driver.drive_lap(61'000).lap_id;
  // Only the first lap is reported: the second merely equals its time, and the faster third is
  // invalid.
  EXPECT_THAT(driver.reported<ReferenceUpdated>(), ElementsAre(ReferenceUpdated{1, 62'000}));
  EXPECT_EQ(snapshot(session).best_lap, 1);

  const auto lap_after = [&](ReferenceMode mode, std::optional<SelectedLap> lap = {},
                             std::optional<std::string> id = {}) {
    request_reference(session, mode, lap, std::move(id));
    return session.reference.value().lap;
  };
  EXPECT_EQ(lap_after(ReferenceMode::previous), 2);
  // One millisecond off matches no lap, so lap 2 stays from the request before.
  EXPECT_EQ(lap_after(ReferenceMode::selected, SelectedLap{1, 62'001}), 2) << "no such lap";
  EXPECT_EQ(lap_after(ReferenceMode::selected, SelectedLap{1, std::nullopt}), 1);
  // Number and id disagree on purpose: the id wins, and its lap is taken although it is invalid.
  EXPECT_EQ(lap_after(ReferenceMode::selected, SelectedLap{1, std::nullopt}, invalid_id), 3);
  EXPECT_EQ(session.reference_lap_id, invalid_id);
}

TEST(Reference, AChangeInMidLapCarriesTheDeltaOn) {
  Driver driver;
  driver.drive_lap(60'000);
  driver.drive_lap(62'000);
  driver.drive_to(31'000);
  // Moves the reference from the 60'000 lap to the 62'000 one while the third lap is under way. A
  // delta near zero shows that the car's place was carried over to the new line.
  request_reference(driver.session, ReferenceMode::previous, std::nullopt, std::nullopt);
  driver.feed(20);
  EXPECT_NEAR(driver.frame[slot::delta_live], 0, 10);
}

TEST(Reference, AStoredLapMustFitTheTrackAndThenStays) {
  Driver earlier;
  earlier.drive_lap(65'000);
  const std::vector<LapSample>& stored = earlier.session.laps[0].samples.value();
  const auto use_stored = [&](Driver& driver, std::span<const LapSample> samples) {
    return set_reference_from_samples(driver.session, 9, samples, 65'000);
  };

  Driver elsewhere({}, track::testing::oval());
  EXPECT_EQ(error_of(use_stored(elsewhere, stored)), "reference.needTrack");
  elsewhere.drive_lap(30'000);
  EXPECT_EQ(error_of(use_stored(elsewhere, stored)), "reference.otherTrack");

  Driver driver;
  driver.drive_lap(60'000);
  std::vector<LapSample> untimed = stored;
  for (LapSample& sample : untimed) {
    // The positions still fit the track, so the track check passes and it is building the line
    // that fails.
    sample.elapsed_ms = static_cast<float>(no_value);
  }
  EXPECT_EQ(error_of(use_stored(driver, untimed)), "reference.invalid");

  EXPECT_EQ(must(use_stored(driver, stored)), (ReferenceUpdated{9, 65'000}));
  // A faster lap of the session's own must not displace the stored one; only the request below
  // brings in this lap.
  driver.drive_lap(59'000);
  EXPECT_EQ(driver.frame[slot::timing_reference_lap], 65'000);
  EXPECT_EQ(snapshot(driver.session).reference.value().mode, ReferenceMode::selected);
  EXPECT_EQ(request_reference(driver.session, ReferenceMode::best, std::nullopt, std::nullopt),
            (ReferenceUpdated{2, 59'000}));
}

}  // namespace
}  // namespace corvane::session
