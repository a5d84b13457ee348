#include "engine/storage/storage_thread.h"

#include <algorithm>

#include <gmock/gmock.h>

#include "base/testing/eventually.h"
#include "base/testing/results.h"
#include "base/testing/stepped_clock.h"
#include "base/testing/temp_folder.h"
#include "engine/storage/journal.h"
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

// Read from a copy: reading cuts off a last record that is still being written.
std::vector<std::string> journaled_laps(const Path& store_path) {
  const Path copy = store_path.parent_path() / "copy.db";
  const auto content = read_file(with_extension(store_path, "pending.json"));
  if (!content || !write_file(with_extension(copy, "pending.json"), *content)) {
    return {};
  }
  std::vector<std::string> lap_ids;
  for (const StorageMsg& write : Journal(copy).load().value_or(WriteQueue())) {
    if (const auto* lap = std::get_if<storage_msg::Lap>(&write)) {
      lap_ids.push_back(lap->lap.lap_id);
    }
  }
  return lap_ids;
}

storage_msg::Lap bare_lap(const std::string& lap_id) {
  storage_msg::Lap write{.id = "s"};
  write.lap.lap_id = lap_id;
  return write;
}

// Another program holds the store's write lock: each lap is on disk at once, though the attempt
// that it arrives in waits for the lock far longer, and everything is stored when it is free.
TEST(StorageThread, JournalsALapAtOnceWhileTheStoreIsLocked) {
  corvane::testing::TempFolder folder;
  const Path store_path = folder / "gt7.db";
  testing::EventLog events;
  std::optional<storage::Store> other = must(storage::open(store_path));
  {
    StorageThread thread(store_path, events, steady_wait_clock(), {.busy = Milliseconds(600'000)});
    thread.send(storage_msg::Session{.id = "s", .track = "Spa"});
    ASSERT_TRUE(corvane::testing::eventually([&] { return !events.all_notices().empty(); }));
    must(other->execute_batch("BEGIN IMMEDIATE"));
    thread.send(bare_lap("one"));
    EXPECT_TRUE(corvane::testing::eventually(
        [&] { return journaled_laps(store_path) == std::vector<std::string>{"one"}; }));
    thread.send(storage_msg::Track{"s", "Monza"});
    thread.send(bare_lap("two"));
    EXPECT_TRUE(corvane::testing::eventually(
        [&] { return journaled_laps(store_path) == std::vector<std::string>{"one", "two"}; }));
    other.reset();
  }
  EXPECT_FALSE(path_exists(folder / "gt7.pending.json"));
  storage::Store store = must(storage::open(store_path));
  EXPECT_EQ(must(storage::list_laps_with_blobs(store, "s")).size(), 2U);
  EXPECT_EQ(must(storage::require_session(store, "s")).track_name, "Monza");
}

// The store is busy inside a write, far longer than any lock wait: a lap sent meanwhile is on disk
// within 100 ms all the same, and stored after the slow one.
TEST(StorageThread, JournalsALapSoonWhileTheStoreIsBusyWithAnotherWrite) {
  corvane::testing::TempFolder folder;
  const Path store_path = folder / "gt7.db";
  must(must(storage::open(store_path))
           .execute_batch("CREATE VIEW slow_count AS WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
                          "SELECT x + 1 FROM c WHERE x < 8000000) SELECT count(*) AS n FROM c;"
                          "CREATE TRIGGER slow BEFORE INSERT ON stored_laps "
                          "WHEN NEW.lap_id = 'slow' BEGIN SELECT n FROM slow_count; END"));
  testing::EventLog events;
  const auto saved = [&](const char* lap_id) {
    return std::ranges::any_of(events.notices<notice::Persistence>(), [&](const auto& notice) {
      return notice.lap_id == lap_id && notice.state == PersistenceState::saved;
    });
  };
  {
    StorageThread thread(store_path, events);
    thread.send(storage_msg::Session{.id = "s", .track = "Spa"});
    thread.send(bare_lap("slow"));
    ASSERT_TRUE(corvane::testing::eventually(
        [&] { return journaled_laps(store_path) == std::vector<std::string>{"slow"}; }));
    const Instant sent = SteadyClock::now();
    thread.send(bare_lap("quick"));
    ASSERT_TRUE(corvane::testing::eventually(
        [&] { return journaled_laps(store_path) == std::vector<std::string>{"slow", "quick"}; }));
    EXPECT_LT(SteadyClock::now() - sent, Milliseconds(100));
    EXPECT_FALSE(saved("slow")) << "the store was not busy for long enough to show anything";
  }
  EXPECT_TRUE(saved("slow") && saved("quick"));
  EXPECT_FALSE(path_exists(folder / "gt7.pending.json"));
  storage::Store store = must(storage::open(store_path));
  EXPECT_EQ(must(storage::list_laps_with_blobs(store, "s")).size(), 2U);
}

// Two programs on one folder: neither removes nor replaces a journal with writes it has not read.
TEST(StorageThread, TakesInTheJournalOfAnotherProgram) {
  corvane::testing::TempFolder folder;
  const Path store_path = folder / "gt7.db";
  const auto execute = [&](const char* sql) {
    must(must(storage::open(store_path)).execute_batch(sql));
  };
  execute(
      "CREATE TRIGGER refuse BEFORE INSERT ON stored_laps BEGIN SELECT RAISE(ABORT, 'no'); END");
  const auto stored_laps = [&] {
    storage::Store store = must(storage::open(store_path));
    return must(storage::list_laps_with_blobs(store, "s")).size();
  };
  testing::EventLog events;
  {
    StorageThread first(store_path, events);
    StorageThread second(store_path, events);
    first.send(storage_msg::Session{.id = "s", .track = "Spa"});
    first.send(bare_lap("first"));
    ASSERT_TRUE(corvane::testing::eventually(
        [&] { return journaled_laps(store_path) == std::vector<std::string>{"first"}; }));
    second.send(bare_lap("second"));
    ASSERT_TRUE(corvane::testing::eventually([&] {
      std::vector<std::string> laps = journaled_laps(store_path);
      std::ranges::sort(laps);
      return laps == std::vector<std::string>{"first", "second"};
    }));
    execute("DROP TRIGGER refuse");
    first.send(storage_msg::Retry{});
    second.send(storage_msg::Retry{});
    EXPECT_TRUE(corvane::testing::eventually(
        [&] { return stored_laps() == 2 && !path_exists(folder / "gt7.pending.json"); }));
  }
  EXPECT_EQ(stored_laps(), 2U);
}

// The retry comes on its time, though the writes that keep coming are still waiting then: each of
// them before the retry is told as an error, each after it as saved.
TEST(StorageThread, TriesAFailingStoreAgainWhileWritesKeepComing) {
  corvane::testing::TempFolder folder;
  const Path store_path = folder / "gt7.db";
  must(must(storage::open(store_path))
           .execute_batch("CREATE TRIGGER refuse BEFORE INSERT ON stored_laps "
                          "BEGIN SELECT RAISE(ABORT, 'no'); END"));
  testing::EventLog events;
  const auto clock = std::make_shared<corvane::testing::SteppedClock>(
      corvane::testing::SteppedClock::Runs::only_when_moved);
  constexpr size_t renames = 500;
  {
    StorageThread thread(store_path, events, clock);
    thread.send(storage_msg::Session{.id = "s", .track = "Spa"});
    thread.send(bare_lap("one"));
    ASSERT_TRUE(clock->wait_for_waits(1));
    must(must(storage::open(store_path)).execute_batch("DROP TRIGGER refuse"));
    // Far quicker to send than to journal, so that they are waiting when the time comes.
    for (size_t rename = 0; rename < renames; ++rename) {
      thread.send(storage_msg::Track{"s", fmt::format("rename {}", rename)});
    }
    clock->move_on(StorageThread::retry_interval);
  }
  const auto told = events.notices<notice::Persistence>();
  const auto errors =
      std::ranges::count(told, PersistenceState::error, &notice::Persistence::state);
  EXPECT_LT(errors, renames / 2);
  storage::Store store = must(storage::open(store_path));
  EXPECT_EQ(must(storage::list_laps_with_blobs(store, "s")).size(), 1U);
  EXPECT_EQ(must(storage::require_session(store, "s")).track_name, "rename 499");
}

}  // namespace
}  // namespace corvane::engine
