/*
 * Checks which game and which tracks the interface is shown as sources come and go and the driver
 * chooses another game. The fixture learns one GT7 track and disconnects, keeping the list as
 * `own_tracks`. The tests then send commands through the rig and compare the latest events with
 * that list. An empty list stands for a game without learned tracks, and the same list for the
 * driver's GT7 library being back.
 */
#include "engine/sources/source_control.h"

#include <functional>

#include <gmock/gmock.h>

#include "appdata/layout.h"
#include "base/testing/results.h"
#include "engine/testing/rig.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using games::GameId;
using source::ConnectionState;
using source::DataSource;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A driver with one GT7 track learned, and no source running.
class DriversGame : public ::testing::Test {
 protected:
  DriversGame() {
    rig.connect_gt7();
    // These laps are what gives the library its one track, which the first test asserts before it
    // relies on it.
    rig.drive_laps(2);
    rig.command(Disconnect{});
    own_tracks = listed();
  }

  // Reads what was last sent to the interface, not the engine's state, so a change that was not
  // announced fails the tests.
  GameId named() const { return rig.events.latest().status.game; }

  std::vector<std::string> listed() const {
    std::vector<std::string> names;
    for (const TrackListItem& track : rig.events.latest().tracks) {
      names.push_back(track.name);
    }
    return names;
  }

  testing::Rig rig;
  std::vector<std::string> own_tracks;
};

TEST_F(DriversGame, WithNoSourceIsTheGameChosen) {
  ASSERT_EQ(own_tracks.size(), 1U);
  EXPECT_EQ(named(), GameId::gt7);

  rig.command(ChooseGame{GameId::forza});
  EXPECT_EQ(named(), GameId::forza);
  EXPECT_THAT(listed(), IsEmpty());
  // The GT7 laps must give way with the drive, or they would show under Forza's name.
  EXPECT_EQ(rig.events.latest().session.laps.size(), 0U);

  rig.command(ChooseGame{GameId::gt7});
  EXPECT_EQ(named(), GameId::gt7);
  EXPECT_EQ(listed(), own_tracks);
}

TEST_F(DriversGame, WhileASourceRunsIsItsGameWhateverIsChosen) {
  rig.connect_gt7();
  rig.tick(90);
  rig.command(ChooseGame{GameId::forza});
  // The ticks give the engine the chance to switch wrongly; the choice must wait while the source
  // is not idle.
  rig.tick(5);
  EXPECT_EQ(rig.events.latest().status.state, ConnectionState::connected);
  EXPECT_EQ(named(), GameId::gt7);
  EXPECT_EQ(listed(), own_tracks);

  // Another game starts sending: its tracks are listed before it has given a lap.
  rig.connect_game(GameId::f1);
  rig.command(ChooseGame{GameId::gt7});
  rig.tick(5);
  EXPECT_EQ(named(), GameId::f1);
  EXPECT_THAT(listed(), IsEmpty());

  // Disconnecting leaves the engine idle, and only now does the GT7 choice made during the F1 link
  // take effect.
  rig.command(Disconnect{});
  EXPECT_EQ(named(), GameId::gt7);
  EXPECT_EQ(listed(), own_tracks);
}

TEST_F(DriversGame, ALinkGivenUpKeepsItsReasonAndGivesWayToTheGameChosen) {
  rig.command(FindPlayStation{});
  rig.command(ChooseGame{GameId::f1});
  // The search is a running source, so the F1 choice does not show yet.
  EXPECT_EQ(named(), GameId::gt7);
  rig.pass(1min);
  const source::EngineStatus status = rig.events.latest().status;
  EXPECT_EQ(status.source, DataSource::none);
  // The reason belongs to the idle source and not to the drive, so it outlives the change to an F1
  // drive.
  EXPECT_EQ(status.message_key, "conn.msg.notFound");
  EXPECT_EQ(status.game, GameId::f1);
  EXPECT_THAT(listed(), IsEmpty());
}

TEST_F(DriversGame, DetectionIsOnTheGameChosenUntilItFindsOne) {
  rig.command(ChooseGame{GameId::f1});
  const uint16_t forza_port = testing::free_port();
  rig.command(DetectGame{.f1_port = testing::free_port(), .forza_port = forza_port});
  EXPECT_EQ(named(), GameId::f1);

  Bytes racing_in_forza(331);
  racing_in_forza[0] = 1;
  const source::UdpSocket forza = corvane::testing::must(source::UdpSocket::open(0));
  for (int datagram = 0; datagram < 2; ++datagram) {
    corvane::testing::must(forza.send(racing_in_forza, {source::loopback_address, forza_port}));
  }
  rig.tick(3);
  EXPECT_EQ(named(), GameId::forza);
  // Chosen while Forza is still live, so it is the disconnect that brings the GT7 tracks back.
  rig.command(ChooseGame{GameId::gt7});
  rig.command(Disconnect{});
  EXPECT_EQ(listed(), own_tracks);
}

// However a demo ends, the driver's own library comes back in place of the demo's circuit.
TEST_F(DriversGame, EveryWayOutOfTheDemoBringsBackTheDriversLibrary) {
  const std::pair<const char*, std::function<void(testing::Rig&)>> roads[] = {
      {"stop", [](testing::Rig& rig) { rig.command(Disconnect{}); }},
      {"backup",
       [](testing::Rig& rig) {
         // A failed ASSERT here returns from the lambda only; the checks after `leave_demo` still
         // run.
         ASSERT_TRUE(rig.ask<PauseForMaintenance>());
         rig.command(EndPause{});
       }},
      {"another source", [](testing::Rig& rig) { rig.connect_gt7(); }},
  };
  for (const auto& [road, leave_demo] : roads) {
    SCOPED_TRACE(road);
    rig.command(StartDemo{});
    rig.drive_laps(2);
    // Shows that the demo's circuit really replaced the list, without which the comparison after
    // leaving would prove nothing.
    ASSERT_THAT(listed(), ElementsAre("DEMO Circuit"));
    leave_demo(rig);
    EXPECT_EQ(listed(), own_tracks);
    EXPECT_EQ(named(), GameId::gt7);
    // The rounds share one rig. The last road leaves a live link open, and this closes it, so each
    // round ends without a source.
    rig.command(Disconnect{});
  }
}

TEST_F(DriversGame, ListsTheTracksARestoreLeftOnDisk) {
  ASSERT_TRUE(rig.ask<PauseForMaintenance>());
  // Stands in for a restore that brought no GT7 tracks. The engine already rests on GT7, so an
  // empty list shows that ending the pause reads the library again instead of keeping the one in
  // memory.
  std::filesystem::remove_all(appdata::tracks_dir(rig.folder.path(), GameId::gt7));
  rig.command(EndPause{});
  EXPECT_THAT(listed(), IsEmpty());
}

}  // namespace
}  // namespace corvane::engine
