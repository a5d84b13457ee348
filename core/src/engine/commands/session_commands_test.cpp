/*
 * Drives the command handlers through a rig with a simulated GT7 console and checks what the
 * engine publishes and stores. The fixture learns a track first, since stored references and
 * library edits need one. One test moves a lap from an ended session into the next as its
 * reference, the other takes a track through editing, export, deletion and import. Errors are
 * compared as ordered lists, so an extra or missing notice fails the test as well.
 */
#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "engine/testing/rig.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Two laps into a live GT7 session, so that the track has been learned.
class OnTrack : public ::testing::Test {
 protected:
  OnTrack() {
    rig.connect_gt7();
    rig.drive_laps(2);
    rig.pass(200ms);
  }

  session::SessionSnapshot shown() { return rig.events.latest().session; }

  testing::Rig rig;
};

TEST_F(OnTrack, TakesAStoredLapOfTheSameCarAndTrackAsReference) {
  const session::SessionSnapshot first = shown();
  rig.command(ResetSession{});
  // Time has to pass here before the new session is read, while a reference command publishes the
  // session itself.
  rig.pass(200ms);
  EXPECT_NE(shown().session_id, first.session_id);
  EXPECT_FALSE(shown().reference);

  rig.store();
  const session::LapSummary& lap = first.laps.at(1);
  // Three cases in turn: a session the store does not know, a known session without a lap 99, and
  // a lap that exists. The first two give one error each and the third gives none.
  rig.command(SetStoredReference{.session_id = "unknown", .lap = lap.number});
  rig.command(SetStoredReference{.session_id = first.session_id, .lap = 99});
  rig.command(SetStoredReference{first.session_id, lap.number, std::nullopt, lap.lap_id});
  EXPECT_THAT(rig.events.errors(),
              ElementsAre("reference.incompatibleContext", "reference.noSamples"));
  EXPECT_EQ(shown().reference.value().lap_id, lap.lap_id);

  rig.events.clear();
  // The demo plays another game, so the lap that was accepted a moment ago is no longer
  // comparable.
  rig.command(StartDemo{.game = games::GameId::f1});
  rig.tick(10);
  rig.command(SetStoredReference{.session_id = first.session_id, .lap = lap.number});
  EXPECT_THAT(rig.events.errors(), ElementsAre("reference.incompatibleContext"));
}

TEST_F(OnTrack, LibraryEditsReachTheSessionAndTheStore) {
  const std::string id = shown().track.id.value();
  rig.command(TrackRename{id, "Home", "Full"});
  rig.command(TrackSetSectors{id, {0.5}});
  EXPECT_EQ(rig.events.latest().meta.at("session.trackName"), "Home");
  EXPECT_THAT(shown().track.sectors, ElementsAre(0.5));
  std::vector<double> too_many;
  // Makes 33 rising boundaries from 0.025 to 0.825, all inside the lap, so that only their number
  // can be the reason for refusal.
  for (int i = 1; i <= 33; ++i) {
    too_many.push_back(i / 40.0);
  }
  // Both ways of setting sectors must refuse the list, which is why the error is expected twice
  // below, and 0.5 must survive.
  rig.command(TrackSetSectors{id, too_many});
  rig.command(SetSectors{too_many});
  EXPECT_THAT(rig.events.latest().tracks.at(0).sectors, ElementsAre(0.5));

  const Path file = rig.folder / "exported.json";
  rig.command(TrackExport{id, file});
  // Deleting the track in use also takes its id from the session.
  rig.command(TrackDelete{id});
  EXPECT_THAT(rig.events.latest().tracks, IsEmpty());
  EXPECT_FALSE(shown().track.id);

  rig.command(TrackImport{must(read_file(file))});
  const std::string imported = rig.events.latest().tracks.at(0).id;
  rig.command(TrackDuplicate{imported});
  rig.command(TrackRename{imported, "Elsewhere", ""});
  // Neither the bad import nor the export into a missing folder may change the library, so the
  // import and its duplicate remain the only two tracks.
  rig.command(TrackImport{"{}"});
  rig.command(TrackExport{imported, rig.folder / "missing/track.json"});
  EXPECT_THAT(rig.events.latest().tracks, SizeIs(2));
  EXPECT_THAT(rig.events.errors(), ElementsAre("error.tooManySectors", "error.tooManySectors",
                                               "error.trackImport", "error.fileWrite"));

  storage::Store store = rig.store();
  // The stored session keeps the name given while its track was current; renaming the imported one
  // does not touch it.
  EXPECT_EQ(corvane::testing::listed_sessions(store).at(0).track_name, "Home");
}

}  // namespace
}  // namespace corvane::engine
