#include "engine/storage/storage_thread.h"

#include <gmock/gmock.h>

#include "base/testing/eventually.h"
#include "base/testing/results.h"
#include "base/testing/stepped_clock.h"
#include "base/testing/temp_folder.h"
#include "engine/testing/event_log.h"
#include "storage/laps.h"
#include "storage/sessions.h"
#include "storage/store.h"

namespace corvane::engine {
namespace {

using corvane::testing::error_of;
using corvane::testing::must;

// A Barrier answers for the writes sent before it, even when later ones have already arrived.
TEST(StorageThread, AnswersABarrierForWhatCameBeforeIt) {
  corvane::testing::TempFolder folder;
  const Path store_path = folder / "gt7.db";
  must(must(storage::open(store_path))
           .execute_batch("CREATE TRIGGER refuse BEFORE UPDATE OF track_name ON sessions "
                          "BEGIN SELECT RAISE(ABORT, 'not now'); END"));
  testing::EventLog events;
  auto [before, first_answer] = make_channel<Status>();
  auto [after, second_answer] = make_channel<Status>();
  {
    // Held until all is sent, so that the thread finds everything waiting at once.
    storage::Store other = must(storage::open(store_path));
    must(other.execute_batch("BEGIN IMMEDIATE"));
    StorageThread thread(store_path, events);
    thread.send(storage_msg::Session{.id = "s", .track = "Spa"});
    thread.send(storage_msg::Barrier{std::move(before)});
    thread.send(storage_msg::Track{"s", "Monza"});
    thread.send(storage_msg::Barrier{std::move(after)});
    must(other.execute_batch("COMMIT"));
    EXPECT_TRUE(first_answer.receive().value());
    EXPECT_EQ(error_of(second_answer.receive().value()), "not now");
  }
  storage::Store store = must(storage::open(store_path));
  EXPECT_EQ(must(storage::require_session(store, "s")).track_name, "Spa");
}

// A failing store is tried again by the clock alone, so that room made on the disk saves the laps
// with nothing else happening. A program that quits while the store fails does not ask it again.
TEST(StorageThread, TriesAFailingStoreAgainOnItsOwn) {
  corvane::testing::TempFolder folder;
  const Path store_path = folder / "gt7.db";
  const auto execute = [&](const char* sql) {
    must(must(storage::open(store_path)).execute_batch(sql));
  };
  constexpr const char* refuse_laps =
      "CREATE TRIGGER refuse BEFORE INSERT ON stored_laps BEGIN SELECT RAISE(ABORT, 'no'); END";
  execute(refuse_laps);
  const auto stored_laps = [&] {
    storage::Store store = must(storage::open(store_path));
    return must(storage::list_laps_with_blobs(store, "s")).size();
  };
  testing::EventLog events;
  const auto clock = std::make_shared<corvane::testing::SteppedClock>(
      corvane::testing::SteppedClock::Runs::only_when_moved);
  const auto lap = [](const char* lap_id) {
    storage_msg::Lap write{.id = "s"};
    write.lap.lap_id = lap_id;
    return write;
  };
  {
    StorageThread thread(store_path, events, clock);
    thread.send(lap("one"));
    ASSERT_TRUE(clock->wait_for_waits(1));
    execute("DROP TRIGGER refuse");
    clock->move_on(StorageThread::retry_interval);
    EXPECT_TRUE(corvane::testing::eventually([&] { return stored_laps() == 1; }));

    constexpr const char* refuse_laps =
        "CREATE TRIGGER refuse BEFORE INSERT ON stored_laps BEGIN SELECT RAISE(ABORT, 'no'); END";
    execute(refuse_laps);
    thread.send(lap("two"));
    ASSERT_TRUE(clock->wait_for_waits(1));
    execute("DROP TRIGGER refuse");
  }
  EXPECT_EQ(stored_laps(), 1U);
  EXPECT_TRUE(is_file(folder / "gt7.pending.json"));
}

// A track file that waits is tried again by the clock as well, though the store takes everything,
// and once more when the program quits.
TEST(StorageThread, TriesAWaitingTrackFileAgainOnItsOwn) {
  corvane::testing::TempFolder folder;
  const Path tracks = folder / "tracks";
  const auto block_tracks = [&] {
    must(remove_folder(tracks));
    must(write_file(tracks, "in the way"));
  };
  const auto free_tracks = [&] {
    must(remove_file(tracks));
    must(create_folder(tracks));
  };
  testing::EventLog events;
  const auto clock = std::make_shared<corvane::testing::SteppedClock>(
      corvane::testing::SteppedClock::Runs::only_when_moved);
  {
    StorageThread thread(folder / "gt7.db", events, clock);
    block_tracks();
    EXPECT_FALSE(thread.unsaved_tracks()->write(tracks / "a.json", "learned"));
    // The lap that taught the track follows it.
    thread.send(storage_msg::Session{.id = "s", .track = "Spa"});
    ASSERT_TRUE(clock->wait_for_waits(1));
    free_tracks();
    clock->move_on(StorageThread::retry_interval);
    EXPECT_TRUE(corvane::testing::eventually([&] { return is_file(tracks / "a.json"); }));
    EXPECT_EQ(must(read_file(tracks / "a.json")), "learned");

    block_tracks();
    EXPECT_FALSE(thread.unsaved_tracks()->write(tracks / "b.json", "renamed"));
    free_tracks();
  }
  EXPECT_EQ(must(read_file(tracks / "b.json")), "renamed");
}

}  // namespace
}  // namespace corvane::engine
