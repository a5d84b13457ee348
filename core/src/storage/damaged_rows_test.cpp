/*
 * Damages one kind of row in a small store and checks that the storage code survives it. The
 * fixture builds two sessions with laps, references, setups and race data, and the test parameter
 * is SQL that then spoils columns of a table. The test counts rows, runs the reads and a few
 * writes, and counts again. Results are thrown away, since which calls fail depends on the damage;
 * a crash or a table that lost rows fails the test.
 */
#include <tuple>

#include <gtest/gtest.h>

#include "storage/corner_progress.h"
#include "storage/history.h"
#include "storage/laps.h"
#include "storage/multilap.h"
#include "storage/progress.h"
#include "storage/race_history.h"
#include "storage/references.h"
#include "storage/session_edit.h"
#include "storage/sessions.h"
#include "storage/setup_comparison.h"
#include "storage/setup_library.h"
#include "storage/stints.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

// A store in which one kind of row has been damaged behind the program's back, by another program
// or a failing disk.
class DamagedRowsTest : public StoreTest, public ::testing::WithParamInterface<const char*> {
 protected:
  DamagedRowsTest() {
    // Both sessions get the same kinds of rows, because read_everything compares laps and setups
    // across a and b.
    for (const char* id : {"a", "b"}) {
      add_session(id);
      add_analysed_lap(id, 1, steady_trace(90000, 1801));
      add_analysed_lap(id, 2, steady_trace(91000, 1821));
      must(save_reference(store, id, "lap1", "Best"));
      const auto setup = must(setups::add_setup(store, {id, "Dry", "", true, {{"Wing", 3}}}));
      must(setups::assign_session_setup(store, id, setup.id));
      // Leaves an event and an observation for the damage to land on: an UPDATE of an empty table
      // would change nothing, and its case would pass without testing anything.
      must(store_race_update(store, id,
                             {.events = {{.id = "start", .at_ms = 1}},
                              .observation = {{.observed_at_ms = 1, .standings = {{}}}}}));
    }
  }

  // Every table that keeps something the user would miss.
  std::vector<int64_t> row_counts() {
    std::vector<int64_t> counts;
    // The order decides the index in a failure message: table 1 is stored_laps, table 6 is
    // session_setups.
    for (const char* table : {"sessions", "stored_laps", "saved_reference_laps", "session_events",
                              "session_observations", "setup_library", "session_setups"}) {
      counts.push_back(count(table));
    }
    return counts;
  }

  // Runs every read of the store. Each may fail; none may crash.
  void read_everything() {
    const games::SessionContext context = monza_race();
    // The keys come from a fixed context and not from the store, so the damage cannot alter what
    // is asked for.
    const ProgressQuery progress{*context.game_id, *context.car_key, *context.track_key};
    std::ignore = get_session(store, "a");
    json::Writer writer;
    std::ignore = write_sessions(store, writer);
    std::ignore = session_catalog(store);
    std::ignore = recordings_bytes(store);
    std::ignore = read_captured_context(store, "a");
    // The search term sends the query through the filter, and the sessions it finds are then read
    // whole; an empty query would skip the filter.
    std::ignore = history::query_sessions(store, {.filters = {.search = "monza"}});
    std::ignore = find_lap(store, {.session_id = "a", .lap = 1});
    std::ignore = load_lap_trace(store, {.session_id = "a", .lap_id = "lap1"});
    std::ignore = load_lap_samples(store, {.session_id = "a", .lap_id = "lap2"});
    std::ignore = list_lap_summaries(store, "a");
    std::ignore = list_laps_with_blobs(store, "a");
    std::ignore = list_traced_laps(store, "a");
    std::ignore = list_lap_analyses(store, "a");
    std::ignore = stints::session_stints(store, "a");
    std::ignore = progress::query_progress(store, progress);
    std::ignore = corner_progress::query(store, progress);
    for (const auto alignment : {MultiLapAlignment::distance, MultiLapAlignment::time}) {
      std::ignore = multilap::load_laps(
          store, {{{"a", "lap1"}, {"b", "lap2"}}, {"vehicle.speed"}, alignment});
    }
    std::ignore = session_events_and_observation(store, "a", 10);
    std::ignore = list_saved_references(store, {});
    std::ignore = setups::list_setups(store);
    std::ignore = setups::session_setup(store, "a");
    std::ignore = setup_comparison::compare(store, {"a", "b"});
    std::ignore = setup_comparison::sessions(store, *context.game_id);
  }
};

TEST_P(DamagedRowsTest, GiveErrorsWithoutCrashingOrLosingAnything) {
  run(GetParam());
  // Counted after the damage, so a difference comes from the reads and writes below and not from
  // the UPDATE. A spoiled row still counts as a row.
  const std::vector<int64_t> before = row_counts();
  read_everything();
  // Writes that read what they change first.
  std::ignore = update_session_meta(store, "a", {.title = "Edited", .track_name = "Spa"});
  std::ignore = save_reference(store, "b", "lap2", "Second");
  std::ignore = store_race_update(
      store, "a", {.events = {{.id = "end"}}, .observation = {{.observed_at_ms = 2}}});
  const std::vector<int64_t> after = row_counts();
  for (size_t table = 0; table < before.size(); ++table) {
    // Growth is allowed because the writes may add rows: storing the end event can take
    // session_events from 2 to 3.
    EXPECT_GE(after[table], before[table]) << "table " << table;
  }
}

// Each string becomes a test of its own with a newly built store. The statements have no WHERE, so
// they hit the rows of both sessions. Among the values are broken JSON such as '{', JSON of the
// wrong shape such as '[]', text in place of a number, and numbers out of range: 99999999999 is
// above 2147483647, the largest signed 32-bit integer.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedRowsTest,
    ::testing::Values(
        "UPDATE stored_laps SET data = '{'", "UPDATE stored_laps SET data = 7",
        "UPDATE stored_laps SET data = '[]', time_ms = 'slow', lap = 99999999999",
        "UPDATE stored_laps SET samples = 'text', trace = 'text'",
        "UPDATE stored_laps SET samples = x'00ff', trace = x'789c00ff'",
        "UPDATE stored_laps SET trace = zeroblob(5000), samples = zeroblob(9)",
        "UPDATE stored_laps SET analysis = '[]'", "UPDATE stored_laps SET analysis = x'7b'",
        "UPDATE sessions SET context = '\"not a context\"'",
        "UPDATE sessions SET context = '[1,2]', captured_context = 3",
        "UPDATE sessions SET car_code = 3000000000, started_ms = 'soon'",
        "UPDATE sessions SET title = x'41', status = 4, favorite = 'yes'",
        "UPDATE session_events SET data = '{'", "UPDATE session_observations SET data = 'null'",
        "UPDATE session_observations SET data = '{\"observedAtMs\":\"late\"}'",
        "UPDATE setup_library SET data = x'ff'", "UPDATE session_setups SET data = '{}'"));

}  // namespace
}  // namespace corvane::storage
