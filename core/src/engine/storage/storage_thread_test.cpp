#include "engine/storage/storage_thread.h"

#include <gmock/gmock.h>

#include "base/testing/results.h"
#include "base/testing/temp_folder.h"
#include "engine/testing/event_log.h"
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

}  // namespace
}  // namespace corvane::engine
