#include "storage/maintenance.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/clock.h"
#include "base/file.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

using MaintenanceTest = StoreTest;

TEST_F(MaintenanceTest, ARecordingGoesWithTheLastSessionThatUsesIt) {
  must(create_folder(folder / "recordings"));
  const Path recording = folder / "recordings" / "evening.gt7rec";
  must(write_file(recording, "laps"));
  for (const char* id : {"a", "b"}) {
    add_session(id);
    add_lap(id, clean_lap(1, 90000));
    must(set_recording(store, id, recording.string()));
  }
  run("INSERT INTO session_events VALUES ('a', 'event', 0, '{}')");

  must(delete_session(store, "a"));
  must(delete_session(store, "a"));
  EXPECT_TRUE(is_file(recording));
  EXPECT_EQ(count("stored_laps"), 1);
  EXPECT_EQ(count("session_events"), 0);
  must(delete_session(store, "b"));
  EXPECT_FALSE(is_file(recording));
}

TEST_F(MaintenanceTest, KeepsFilesOutsideTheRecordingsFolder) {
  must(create_folder(folder / "recordings"));
  const std::vector<Path> elsewhere{folder / "settings.json",
                                    folder / "recordings" / ".." / "training.json"};
  for (size_t i = 0; i < elsewhere.size(); ++i) {
    must(write_file(elsewhere[i], "{}"));
    const std::string id = fmt::format("s{}", i);
    add_session(id);
    must(set_recording(store, id, elsewhere[i].string()));
    must(delete_session(store, id));
    EXPECT_TRUE(is_file(elsewhere[i])) << elsewhere[i];
  }
}

TEST_F(MaintenanceTest, RetentionSparesWhatTheUserCaresAbout) {
  constexpr int64_t day_ms = 86'400'000;
  for (const char* id : {"favorite", "imported", "interrupted", "open", "plain", "referenced"}) {
    add_session(id, now_ms() - 31 * day_ms);
  }
  add_session("recent", now_ms() - 29 * day_ms);
  add_lap("referenced", clean_lap(1, 90000));
  run(R"sql(
      UPDATE sessions SET favorite = 1 WHERE id = 'favorite';
      UPDATE sessions SET source = id WHERE id = 'imported';
      UPDATE sessions SET status = id WHERE id IN ('open', 'interrupted');
      INSERT INTO saved_reference_laps VALUES ('r', 'Best', 0, 'referenced', 'lap1'))sql");

  EXPECT_EQ(must(apply_retention(store, 0)), 0U);
  EXPECT_EQ(must(apply_retention(store, UINT32_MAX)), 0U);
  EXPECT_EQ(must(apply_retention(store, 30)), 2U);
  EXPECT_THAT(texts("SELECT id FROM sessions ORDER BY id"),
              ElementsAre("favorite", "imported", "open", "recent", "referenced"));
}

// A row that breaks the reading part way, as a damaged page would: what was read is pruned.
TEST_F(MaintenanceTest, RetentionPrunesWhatItReadBeforeTheReadingBroke) {
  constexpr int64_t day_ms = 86'400'000;
  int64_t started_ms = now_ms() - 40 * day_ms;
  // Whichever way the store walks them, one session comes before the damaged one.
  for (const char* id : {"older", "damaged", "newer"}) {
    add_session(id, ++started_ms);
  }
  run(R"sql(
      ALTER TABLE sessions RENAME TO session_rows;
      CREATE VIEW sessions AS
        SELECT id, started_ms, source, favorite, recording_path,
               CASE WHEN id = 'damaged' THEN json('{') ELSE status END AS status
        FROM session_rows;
      CREATE TRIGGER delete_row INSTEAD OF DELETE ON sessions
        BEGIN DELETE FROM session_rows WHERE id = old.id; END)sql");

  EXPECT_EQ(must(apply_retention(store, 30)), 1U);
  EXPECT_THAT(texts("SELECT id FROM session_rows ORDER BY started_ms"),
              ::testing::AnyOf(ElementsAre("older", "damaged"), ElementsAre("damaged", "newer")));
}

}  // namespace
}  // namespace corvane::storage
