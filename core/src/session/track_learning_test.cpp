/*
 * Drives simulated laps through a live session and checks the updates sent, the library left
 * behind and the sector layout in force. The library is loaded from a temporary folder, built in
 * memory or left empty. A driver keeps its session and collected updates from one drive call to
 * the next, so the steps within a case depend on their order.
 */
#include "session/track_learning.h"

#include <gmock/gmock.h>

#include "base/json.h"
#include "base/testing/temp_folder.h"
#include "session/testing/driver.h"

namespace corvane::session {
namespace {

using corvane::testing::TempFolder;
using ::testing::DoubleNear;
using testing::Driver;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Optional;
using ::testing::SizeIs;
using track::testing::lopsided_loop;
using track::testing::oval;
using track::testing::record_of;

// Reduces updates to their JSON tags, so a case can check order and number without spelling out
// ids and figures.
std::vector<std::string_view> kinds(const SessionUpdates& updates) {
  std::vector<std::string_view> tags;
  for (const SessionUpdate& update : updates) {
    tags.push_back(json::tag_of(update));
  }
  return tags;
}

track::TrackLibrary library_of(std::vector<track::TrackRecord> tracks) {
  track::TrackLibrary library;
  library.tracks = std::move(tracks);
  return library;
}

TEST(TrackLearning, ATrackIsLearnedOnceAndRecognisedAfterwards) {
  const TempFolder folder;
  Driver first(track::load_library(folder.path()));
  first.drive_lap(60'000);
  first.drive_lap(61'000);
  // The second lap adds nothing but its completion: the track is already certain, and 61 s does
  // not beat the 60 s reference.
  EXPECT_THAT(kinds(first.updates), ElementsAre("sessionStarted", "lapCompleted", "trackLearned",
                                                "referenceUpdated", "lapCompleted"));
  const std::string id = first.session.current_track.value().id;

  Driver second(track::load_library(folder.path()));
  // Half of a 60 s lap is enough for a guess, which the display name marks with "(?)".
  second.drive_to(30'000);
  EXPECT_EQ(track_display_name(second.session), "Unknown Track (?)");
  second.drive_lap(60'000);
  // The same id is reported twice, first as a guess and then as confirmed by the whole lap.
  EXPECT_THAT(second.reported<TrackIdentified>(),
              ElementsAre(TrackIdentified{id, "Unknown Track", true},
                          TrackIdentified{id, "Unknown Track", false}));
  // One entry in the folder shows that the second session recognised the track instead of saving
  // another.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(TrackLearning, AWrongGuessGivesWayToANewTrack) {
  // The library knows oval(600) while the car drives oval(900): alike enough early in the lap to
  // be guessed, but not over the whole line.
  Driver driver(library_of({record_of("short", oval(600))}), oval(900));
  driver.drive_to(15'000);
  EXPECT_TRUE(driver.session.track_probable);

  driver.drive_lap(60'000);
  EXPECT_THAT(driver.reported<TrackLearned>(), SizeIs(1));
  EXPECT_NE(driver.session.current_track.value().id, "short");
  EXPECT_FALSE(driver.session.track_probable);
  // The lap was partly measured on the wrong line, and is measured again on its own.
  const testing::ProgressFit fit = testing::progress_fit(driver.session.laps.back());
  EXPECT_LT(fit.worst_error, 0.02);
  EXPECT_GT(fit.coverage, 0.99);
}

// The stored twin has the same shape but is tied to "night". The hint says "day", so neither the
// guess nor the lap's verdict may take it, and a second record is learned.
TEST(TrackLearning, TheGamesHintNamesATrackAndTellsTwinsApart) {
  track::TrackRecord twin = record_of("twin", lopsided_loop());
  twin.game_track = "night";
  Driver driver(library_of({twin}));
  driver.input().track_hint = games::TrackHint{"day", "  Lakeside "};
  driver.drive_lap(60'000);

  EXPECT_THAT(driver.reported<TrackIdentified>(), IsEmpty());
  // Index 0 is the twin, so the learned track is at index 1.
  const track::TrackRecord& learned = driver.session.track_library.tracks.at(1);
  EXPECT_EQ(learned.name, "Lakeside");
  EXPECT_EQ(learned.game_track, "day");
}

TEST(TrackLearning, AKnownTrackTakesTheHintButKeepsItsName) {
  track::TrackRecord known = record_of("known", lopsided_loop());
  known.name = "Home";
  Driver driver(library_of({known}));
  driver.input().track_hint = games::TrackHint{"13", "Lakeside"};
  driver.drive_lap(60'000);

  // Comparing whole records shows that the game's id is the one thing that changed, and that
  // "Home" was not overwritten.
  known.game_track = "13";
  EXPECT_THAT(driver.session.track_library.tracks, ElementsAre(known));
  // The tie must reach the detection candidates too, which learn_track rebuilds after a change.
  EXPECT_EQ(driver.session.detection_candidates.at(0).game_track, "13");
}

TEST(TrackLearning, AnInvalidLapTeachesOnlySurfaces) {
  Driver driver;
  const auto drive_lap = [&](bool valid, normalized::Surface surface) {
    const double code = normalized::code_value(surface);
    normalized::write_slots(driver.sample.values, slot::surface_fl, std::array{code, code});
    // The flag is raised for the start of the lap and then lowered, so the lap has to stay invalid
    // to its end without it.
    driver.input().lap_invalid = !valid;
    driver.drive_to(100);
    driver.input().lap_invalid = false;
    driver.drive_lap(60'000);
  };
  const std::vector<track::TrackRecord>& tracks = driver.session.track_library.tracks;

  // With no track known yet, an invalid lap has nowhere to put its surfaces.
  drive_lap(false, normalized::Surface::tarmac);
  EXPECT_THAT(tracks, IsEmpty());
  drive_lap(true, normalized::Surface::tarmac);
  EXPECT_THAT(track::surface_markers(track::surface_map_from_base64(tracks.at(0).surface)),
              IsEmpty());
  // Once the track is confirmed, an invalid lap does add what it met, here grass, which yields
  // markers where tarmac gave none.
  drive_lap(false, normalized::Surface::grass);
  EXPECT_THAT(track::surface_markers(track::surface_map_from_base64(tracks.at(0).surface)),
              SizeIs(::testing::Gt(1000)));
  drive_lap(true, normalized::Surface::unknown);
  // The learning lap and the grass lap count. The first lap had no track, and the last one met no
  // known surface.
  EXPECT_EQ(tracks.at(0).surface_laps, 2);
}

TEST(TrackLearning, SectorsStayWithTheTrackUntilItIsDeleted) {
  Driver driver;
  LiveSession& session = driver.session;
  driver.drive_lap(60'000);
  // One boundary makes two sectors: at 0.25 of a 60 s lap they take about 15 s and 45 s, within 30
  // ms.
  set_track_sectors(session, {0.25}, driver.settings);
  EXPECT_THAT(session.sectors.reference_times,
              ElementsAre(Optional(DoubleNear(15'000, 30)), Optional(DoubleNear(45'000, 30))));

  driver.drive_lap(60'000);
  const std::string id = session.current_track.value().id;
  // The rename goes to the library; the session shows it after the reload.
  track::rename_library_track(session.track_library, id, "Lakeside", "");
  reload_track_library(session, driver.settings);
  EXPECT_EQ(track_display_name(session), "Lakeside");
  EXPECT_TRUE(session.sectors.best_times.at(0)) << "the same layout keeps its times";

  reset_session(session, driver.settings, TrackOnReset::keep);
  EXPECT_THAT(session.sectors.boundaries, ElementsAre(0.25));
  // One value too many, but all equal: repeats collapse to a single boundary before the limit
  // applies.
  const std::vector<double> too_many(track::max_sector_boundaries + 1, 0.5);
  EXPECT_TRUE(set_track_sectors(session, too_many, driver.settings)) << "one boundary, repeated";
  std::vector<double> spread;
  for (size_t i = 1; i <= track::max_sector_boundaries + 1; ++i) {
    // Steps of 0.025 are all distinct, so this list really exceeds the limit. It is refused whole,
    // and the 0.5 set before stays in both the session and the track.
    spread.push_back(static_cast<double>(i) / 40.0);
  }
  EXPECT_FALSE(set_track_sectors(session, spread, driver.settings));
  EXPECT_THAT(session.sectors.boundaries, ElementsAre(0.5));
  EXPECT_THAT(session.current_track.value().sectors, ElementsAre(0.5));

  // No layout of its own: the track keeps none, and the laps are timed by the default one.
  set_track_sectors(session, {}, driver.settings);
  EXPECT_THAT(track::find_library_track(session.track_library, id)->sectors, IsEmpty());
  EXPECT_THAT(session.current_track.value().sectors, IsEmpty());
  EXPECT_EQ(session.sectors.boundaries, driver.settings.default_sectors);

  // After the reload the session has neither the deleted track nor its layout, and falls back to
  // the default sectors.
  track::delete_library_track(session.track_library, id);
  reload_track_library(session, driver.settings);
  EXPECT_FALSE(session.current_track);
  EXPECT_EQ(session.sectors.boundaries, driver.settings.default_sectors);
}

}  // namespace
}  // namespace corvane::session
