#include <cmath>

#include <gmock/gmock.h>

#include "appdata/reset.h"
#include "base/testing/file_size_limit.h"
#include "base/testing/results.h"
#include "engine/testing/rig.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using corvane::testing::error_of;
using corvane::testing::must;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Rig;
using ::testing::SizeIs;

TEST(Maintenance, StoresEverythingAndHoldsCommandsOffUntilItEnds) {
  Rig rig;
  rig.connect_gt7();
  rig.drive_laps(1);
  must(rig.ask<PauseForClose>());
  EXPECT_THAT(rig.events.notices<notice::SessionEnded>(), SizeIs(1));

  rig.command(StartDemo{});
  rig.pass(300ms);
  EXPECT_EQ(rig.events.latest().status.source, source::DataSource::none);
  // A close that is called off leaves the driver's laps, but no figure that looks live.
  const TelemetryFrame shown = rig.events.latest().frame;
  EXPECT_EQ(shown.cap, 0);
  EXPECT_TRUE(std::isnan(shown.values[slot::vehicle_speed]));
  EXPECT_EQ(shown.values[slot::session_source], 0);
  EXPECT_EQ(rig.events.latest().session.laps.size(), 1U);

  rig.command(EndPause{});
  rig.command(StartDemo{});
  rig.pass(300ms);
  EXPECT_EQ(rig.events.latest().status.source, source::DataSource::demo);
}

// A backup restored during the demo stops it: the page that reloads afterwards must not take the
// demo's last figures for live ones.
TEST(Maintenance, LeavesNothingLiveBehindTheSourceItStopped) {
  Rig rig;
  rig.command(StartDemo{});
  rig.tick(120);
  ASSERT_GT(rig.events.latest().frame.cap, 0);
  ASSERT_FALSE(std::isnan(rig.events.latest().frame.values[slot::vehicle_speed]));
  must(rig.ask<PauseForMaintenance>());
  rig.command(EndPause{});
  rig.command(RequestSnapshot{});
  for (int status_step = 0; status_step < 4; ++status_step) {
    rig.pass(300ms);
    const TelemetryFrame shown = rig.events.latest().frame;
    EXPECT_EQ(shown.cap, 0) << status_step;
    EXPECT_TRUE(std::isnan(shown.values[slot::vehicle_speed])) << status_step;
  }
  EXPECT_EQ(rig.events.latest().status.source, source::DataSource::none);
}

TEST(Maintenance, AnUpdateNeverInterruptsDriving) {
  Rig rig;
  rig.connect_gt7();
  EXPECT_TRUE(rig.ask<QueryUpdateBlocker>());
  rig.tick(200);
  EXPECT_EQ(error_of(rig.ask<PrepareUpdate>()), "update.session");
  rig.command(StartRecording{});
  EXPECT_EQ(error_of(rig.ask<PrepareUpdate>()), "update.recording");
  rig.command(Disconnect{});
  EXPECT_TRUE(rig.ask<PrepareUpdate>());
  EXPECT_TRUE(rig.engine.maintenance);
}

TEST(Maintenance, ARecordingThatFailsIsReportedAndNotRetriedForEveryPacket) {
  Rig rig;
  must(write_file(rig.folder / "recordings", "a file in the folder's place"));
  rig.command(SetAutoRecord{true});
  rig.connect_gt7();
  rig.tick(200);
  std::ignore = rig.engine.recording.wait_for_file();
  rig.tick(60);
  EXPECT_THAT(rig.events.errors(), ElementsAre("error.fileWrite"));
  EXPECT_THAT(rig.events.notices<notice::RecordingStarted>(), SizeIs(1));
  EXPECT_THAT(rig.events.notices<notice::RecordingStopped>(), SizeIs(1));
  EXPECT_FALSE(rig.events.latest().status.recording);
}

// A track learned while the disk is full is still the one known when the driver connects again,
// and the close that stores the held laps writes its file too.
TEST(Maintenance, ATrackLearnedOnAFullDiskIsSavedWithTheLaps) {
  Rig rig;
  rig.connect_gt7();
  {
    const corvane::testing::FileSizeLimit full(0);
    rig.drive_laps(2);
    EXPECT_FALSE(rig.ask<PauseForClose>());
    rig.command(EndPause{});
    rig.connect_gt7();
  }
  const track::TrackLibrary& library = rig.engine.drive.session.track_library;
  ASSERT_THAT(library.tracks, SizeIs(1));
  const Path file = track::track_file_name(library, library.tracks[0].id).value();
  EXPECT_FALSE(path_exists(file));

  must(rig.ask<PauseForClose>());
  EXPECT_EQ(must(read_file(file)), track::serialize_track_record(library.tracks[0]));
}

TEST(Maintenance, LapsDrivenAfterAResetGoIntoTheNewStore) {
  Rig rig;
  rig.command(SetAutoRecord{true});
  rig.connect_gt7();
  rig.drive_laps(2);
  auto [reply_to, answers] = make_channel<Status>();
  rig.command(ResetData{[&] { return appdata::reset_app_data(rig.folder.path()); }, reply_to});
  must(answers.receive().value());
  EXPECT_THAT(rig.events.latest().tracks, IsEmpty());
  EXPECT_THAT(rig.events.latest().session.laps, IsEmpty());

  rig.drive_laps(1);
  storage::Store store = rig.store();
  const auto sessions = corvane::testing::listed_sessions(store);
  ASSERT_THAT(sessions, SizeIs(1));
  EXPECT_EQ(sessions[0].laps, 1);
  EXPECT_TRUE(is_file(sessions[0].recording_path.value()));
}

// What is driven after another file takes the store's place goes into that file, and none of it
// into the one that the storage had open before.
TEST(Maintenance, WritesAfterTheStoreIsReplacedGoIntoTheNewFile) {
  Rig rig;
  rig.connect_gt7();
  rig.drive_laps(2);
  const Path store_path = rig.folder / "gt7.db";
  const Path earlier = rig.folder / "earlier.db";
  auto [reply_to, answers] = make_channel<Status>();
  rig.command(ReplaceStore{[&]() -> Status {
                             // Closed, the store has folded its log in and removed it.
                             EXPECT_FALSE(path_exists(Path(store_path) += "-wal"));
                             TRY(rename_file(store_path, earlier));
                             TRY(storage::open(store_path));
                             return {};
                           },
                           reply_to});
  must(answers.receive().value());

  rig.drive_laps(1);
  must(rig.ask<PauseForClose>());
  const auto laps_in = [](const Path& file) {
    storage::Store store = must(storage::open(file));
    return must(store.value<int64_t>("SELECT count(*) FROM stored_laps"));
  };
  EXPECT_EQ(laps_in(earlier), 2);
  EXPECT_GE(laps_in(store_path), 1);
}

}  // namespace
}  // namespace corvane::engine
