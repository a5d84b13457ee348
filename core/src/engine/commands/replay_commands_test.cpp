/*
 * Records a live run to a file, loads it as a replay and checks that the engine rebuilds the same
 * state from it. The tests steer the replay with commands and let time pass on the rig, then read
 * position, laps and frames from the latest events. Others check what happens when a file cannot
 * be replayed or another source is chosen first.
 */
#include <cmath>

#include <gmock/gmock.h>
#include <sys/stat.h>

#include "base/json.h"
#include "base/testing/results.h"
#include "engine/identity.h"
#include "engine/testing/rig.h"
#include "storage/sessions.h"
#include "storage/testing/store_fixture.h"

namespace corvane::engine {
namespace {

using namespace std::chrono_literals;
using corvane::testing::must;
using games::GameId;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using testing::Rig;
using ::testing::SizeIs;

// Records the live source for some laps and a second more, and gives the file.
std::string record_laps(Rig& rig, size_t laps) {
  rig.command(StartRecording{});
  rig.drive_laps(laps);
  rig.tick(60);
  // This pause is answered only when the recording file is complete, so the path can be loaded at
  // once. It must be ended again, or the engine would drop the commands that follow.
  must(rig.ask<PauseForMaintenance>());
  rig.command(EndPause{});
  // Takes the first stop notice, so this suits a rig that records once.
  return rig.events.notices<notice::RecordingStopped>().at(0).path;
}

class ReplayOfGame : public ::testing::TestWithParam<GameId> {};

TEST_P(ReplayOfGame, GivesTheLapsAndContextOfTheLiveRun) {
  Rig rig;
  // The driver's own game, so that the live run stays on show once its source has stopped.
  rig.command(ChooseGame{GetParam()});
  if (GetParam() == GameId::gt7) {
    rig.connect_gt7();
  } else {
    rig.connect_game(GetParam(), [count = 0](games::Sample& sample) mutable {
      // Added to the first sample only, before the recording starts. The recording must still
      // carry it, or the replayed context would differ from the live one.
      if (count == 0) {
        games::add_meta(sample.meta, games::meta_key::session_type, "race");
      }
      // Samples 500, 1000 and so on carry values that are not numbers and a gear of -1, which must
      // pass through the file without changing the laps or the context.
      if (++count % 500 == 0) {
        sample.input.rpm = NAN;
        sample.input.position = {{NAN, 0, 0}};
        games::write_gear(sample.values, -1);
      }
    });
  }
  // The game has sent its texts before the recording begins.
  rig.tick(5);
  const std::string path = record_laps(rig, 1);
  // Times and context are kept now, since the replay takes the place of the live drive in the
  // engine.
  const std::vector<double> live_times = rig.lap_times();
  const std::string live_context = json::write(build_context(rig.engine.drive));

  rig.load_replay(path);
  rig.pass(1h);
  EXPECT_THAT(rig.events.errors(), IsEmpty());
  EXPECT_EQ(rig.events.latest().status.game, GetParam());
  EXPECT_EQ(rig.lap_times(), live_times);
  EXPECT_EQ(json::write(build_context(rig.engine.drive)), live_context);
  storage::Store store = rig.store();
  EXPECT_THAT(corvane::testing::listed_sessions(store), SizeIs(1)) << "a replay is not stored";
}

INSTANTIATE_TEST_SUITE_P(All, ReplayOfGame, ::testing::ValuesIn(games::all_games),
                         [](const auto& game) { return std::string(json::name_of(game.param)); });

class Replay : public ::testing::Test {
 protected:
  // Each test starts with a replay of two laps that is already playing from its beginning.
  Replay() {
    rig.connect_gt7();
    rig.load_replay(record_laps(rig, 2));
  }

  source::ReplayStatus status() { return rig.events.latest().status.replay.value(); }
  size_t laps_shown() { return rig.events.latest().session.laps.size(); }

  Rig rig;
};

TEST_F(Replay, SeekingRebuildsTheSessionUpToThatMoment) {
  rig.command(ReplayPause{});
  const uint64_t seq = rig.events.latest().frame.seq;
  rig.command(ReplaySeek{1e9});
  EXPECT_EQ(laps_shown(), 2U);
  EXPECT_EQ(status().position_ms, status().duration_ms);
  // The records passed over are fed without publishing, and one frame is sent at the end, so a
  // seek adds exactly one to the sequence number.
  EXPECT_EQ(rig.events.latest().frame.seq, seq + 1);
  EXPECT_EQ(rig.events.latest().frame.values[slot::replay_position], status().duration_ms);

  // The recording ends about a second after the second lap, so ten seconds before the end that lap
  // is not finished yet and only the first remains.
  rig.command(ReplaySeek{status().duration_ms - 10'000});
  EXPECT_EQ(laps_shown(), 1U);
  rig.pass(1min);
  EXPECT_EQ(rig.events.latest().frame.cap, 4) << "a paused replay keeps its values";

  rig.command(ReplaySeek{-5});
  EXPECT_EQ(laps_shown(), 0U);
  EXPECT_EQ(status().position_ms, 0);

  rig.command(ReplaySeek{std::numeric_limits<double>::quiet_NaN()});
  EXPECT_EQ(laps_shown(), 0U);
  EXPECT_EQ(status().position_ms, 0) << "a position that is not a number moves nothing";
}

TEST_F(Replay, SeekingPastTheEndWhilePlayingFeedsEveryRecordAndPlayStartsOver) {
  rig.pass(90s);
  // Playing has already fed part of the recording, so the seek has to feed just the rest; feeding
  // it all would add laps twice.
  rig.command(ReplaySeek{1e9});
  EXPECT_EQ(laps_shown(), 2U);
  EXPECT_EQ(status().position_ms, status().duration_ms);
  EXPECT_FALSE(status().playing);
  rig.pass(1h);
  EXPECT_EQ(laps_shown(), 2U) << "no record is fed twice";

  // Play at the end acts as a restart, so the laps are gone at once and come back as the replay
  // runs.
  rig.command(ReplayPlay{});
  EXPECT_EQ(laps_shown(), 0U);
  EXPECT_TRUE(status().playing);
  rig.pass(1h);
  EXPECT_EQ(laps_shown(), 2U);
}

TEST_F(Replay, KeepsItsPlaceThroughChangesOfSpeedAndBadCommands) {
  rig.pass(1s);
  rig.command(ReplaySpeed{20});
  rig.pass(1s);
  rig.command(ReplayPause{});
  rig.pass(1s);
  rig.command(ReplaySpeed{0});
  rig.command(ReplayPlay{});
  rig.load_replay((rig.folder / "gt7.db").string());
  rig.command(StartRecording{});
  rig.pass(1s);
  // The first second counts 1000 ms. Speed 20 is held to 8, which gives 8000, and the paused
  // second adds nothing. Speed 0 is raised to 0.1, which gives the last 100. The failed load and
  // the refused recording leave the replay running.
  EXPECT_DOUBLE_EQ(status().position_ms, 1000 + 8000 + 100);
  EXPECT_THAT(rig.events.errors(), ElementsAre("error.replayOpen", "error.recordLiveOnly"));
}

TEST(ReplayFile, ASourceChosenWhileItIsReadWinsOverIt) {
  Rig rig;
  rig.connect_gt7();
  const std::string path = record_laps(rig, 1);
  rig.command(LoadReplay{path});
  // The file is read before the demo is chosen, so a replay that is ready to start must still give
  // way.
  rig.engine.replays.wait(1min);
  rig.command(StartDemo{});
  rig.pass(1s);
  EXPECT_EQ(rig.events.latest().status.source, source::DataSource::demo);
  EXPECT_THAT(rig.events.errors(), IsEmpty());
}

// A pipe would hold its reader until somebody writes, and a device never ends.
TEST(ReplayFile, WhatIsNotARegularFileIsRefusedWhileTheDriveGoesOn) {
  Rig rig;
  rig.connect_gt7();
  rig.drive_laps(1);
  const Path pipe = rig.folder / "pipe.gt7rec";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  for (const Path& path : {pipe, Path("/dev/zero"), rig.folder.path()}) {
    rig.load_replay(path.string());
  }
  // This lap comes after the three refusals and has to land in the same stored session as the
  // first, which shows that the live source was never stopped.
  rig.drive_laps(1);

  std::vector<std::string> details;
  for (const notice::Error& error : rig.events.notices<notice::Error>()) {
    EXPECT_EQ(error.key, "error.replayOpen");
    details.push_back(error.detail);
  }
  EXPECT_THAT(details, ElementsAre(not_a_regular_file, not_a_regular_file, not_a_regular_file));
  storage::Store store = rig.store();
  const auto sessions = corvane::testing::listed_sessions(store);
  ASSERT_THAT(sessions, SizeIs(1));
  EXPECT_EQ(sessions[0].laps, 2);
}

}  // namespace
}  // namespace corvane::engine
