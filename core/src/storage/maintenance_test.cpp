#include "storage/maintenance.h"

#include <limits>
#include <optional>

#include <fmt/format.h>
#include <gmock/gmock.h>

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

constexpr int64_t day_ms = 86'400'000;
// A right clock, one day after the last session of the last run, and this run started an hour ago.
constexpr int64_t right_now_ms = 1'780'000'000'000;
constexpr RetentionClock right_clock{.now_ms = right_now_ms,
                                     .program_started_ms = right_now_ms - 3'600'000};

TEST_F(MaintenanceTest, RetentionSparesWhatTheUserCaresAbout) {
  for (const char* id : {"favorite", "imported", "interrupted", "open", "plain", "referenced"}) {
    add_session(id, right_now_ms - 32 * day_ms);
  }
  add_session("recent", right_now_ms - 30 * day_ms);
  add_session("last", right_now_ms - day_ms);
  add_lap("referenced", clean_lap(1, 90000));
  run(R"sql(
      UPDATE sessions SET favorite = 1 WHERE id = 'favorite';
      UPDATE sessions SET source = id WHERE id = 'imported';
      UPDATE sessions SET status = id WHERE id IN ('open', 'interrupted');
      INSERT INTO saved_reference_laps VALUES ('r', 'Best', 0, 'referenced', 'lap1'))sql");

  EXPECT_EQ(must(apply_retention(store, 0, right_clock)), 0U);
  EXPECT_EQ(must(apply_retention(store, UINT32_MAX, right_clock)), 0U);
  EXPECT_EQ(must(apply_retention(store, 30, right_clock)), 2U);
  EXPECT_THAT(texts("SELECT id FROM sessions ORDER BY id"),
              ElementsAre("favorite", "imported", "last", "open", "recent", "referenced"));
}

// Twenty-two sessions driven over the last 22 days with a right clock, the last of them just now,
// pruned at 30 days by a program whose clock is then set 60 days ahead: whether the clock jumps
// before the program starts or while it runs, and whether the program drove since, nothing that
// the right clock keeps may go.
TEST_F(MaintenanceTest, AClockAheadDeletesNothingThatARightClockKeeps) {
  constexpr int64_t ahead_ms = 60 * day_ms;
  for (int64_t day = 0; day < 22; ++day) {
    add_session(fmt::format("day{}", day), right_now_ms - day * day_ms - 60'000);
  }
  struct Case {
    std::string_view what;
    RetentionClock clock;
    // A session that this run drove, and when it started.
    std::optional<int64_t> driven_ms;
  };
  const std::vector<Case> cases{
      {"the right clock", right_clock, std::nullopt},
      {"started ahead", {right_now_ms + ahead_ms, right_now_ms + ahead_ms - 3'600'000}, {}},
      {"started ahead, then drove",
       {right_now_ms + ahead_ms, right_now_ms + ahead_ms - 3'600'000},
       right_now_ms + ahead_ms - 600'000},
      {"jumped ahead while running, after driving",
       {right_now_ms + ahead_ms, right_now_ms - 3'600'000},
       right_now_ms - 1'800'000},
      {"jumped ahead while running, and drove before and after",
       {right_now_ms + ahead_ms, right_now_ms - 3'600'000},
       right_now_ms + ahead_ms - 600'000},
  };
  for (const Case& test : cases) {
    if (test.driven_ms) {
      add_session("driven", *test.driven_ms);
    }
    EXPECT_EQ(must(apply_retention(store, 30, test.clock)), 0U) << test.what;
    EXPECT_EQ(count("sessions"), test.driven_ms ? 23 : 22) << test.what;
    must(delete_session(store, "driven"));
  }
}

// Sessions of this run are spared however old the clock makes them look, and those of earlier
// runs age against the newest of them.
TEST_F(MaintenanceTest, RetentionAgesEarlierRunsAgainstTheirNewestSession) {
  const auto started = [](int64_t days_ago) { return right_now_ms - days_ago * day_ms; };
  struct Case {
    std::string_view what;
    RetentionClock clock;
    std::vector<std::string> kept;
  };
  const std::vector<Case> cases{
      {"the right clock", right_clock, {"c"}},
      {"a month without driving", {started(-30), started(-30) - 1}, {"c"}},
      {"a run started with the clock set back", {started(50), started(50) - 1}, {"a", "b", "c"}},
      {"a run of two months", {right_now_ms, started(60)}, {"a", "b", "c"}},
      {"a run that stored every session", {right_now_ms, started(101)}, {"a", "b", "c"}},
  };
  for (const Case& test : cases) {
    run("DELETE FROM sessions");
    add_session("a", started(100));
    add_session("b", started(40));
    add_session("c", started(5));
    must(apply_retention(store, 30, test.clock));
    EXPECT_EQ(texts("SELECT id FROM sessions ORDER BY id"), test.kept) << test.what;
  }
}

TEST_F(MaintenanceTest, RetentionOfAStartAtTheEndOfTimeDeletesNothing) {
  add_session("damaged", std::numeric_limits<int64_t>::min());
  EXPECT_EQ(must(apply_retention(store, UINT32_MAX, right_clock)), 0U);
}

// A row that breaks the reading part way, as a damaged page would: what was read is pruned.
TEST_F(MaintenanceTest, RetentionPrunesWhatItReadBeforeTheReadingBroke) {
  int64_t started_ms = right_now_ms - 40 * day_ms;
  // Whichever way the store walks them, one session comes before the damaged one.
  for (const char* id : {"older", "damaged", "newer"}) {
    add_session(id, ++started_ms);
  }
  add_session("last", right_now_ms - day_ms);
  run(R"sql(
      ALTER TABLE sessions RENAME TO session_rows;
      CREATE VIEW sessions AS
        SELECT id, started_ms, source, favorite, recording_path,
               CASE WHEN id = 'damaged' THEN json('{') ELSE status END AS status
        FROM session_rows;
      CREATE TRIGGER delete_row INSTEAD OF DELETE ON sessions
        BEGIN DELETE FROM session_rows WHERE id = old.id; END)sql");

  EXPECT_EQ(must(apply_retention(store, 30, right_clock)), 1U);
  EXPECT_THAT(texts("SELECT id FROM session_rows ORDER BY started_ms"),
              ::testing::AnyOf(ElementsAre("older", "damaged", "last"),
                               ElementsAre("damaged", "newer", "last")));
}

}  // namespace
}  // namespace corvane::storage
