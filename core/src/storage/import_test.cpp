/*
 * Drives import_session_file against a store and reads the tables back with SQL. The imports share
 * one helper that varies only the laps, so a second import in a test meets the session that the
 * first one made. The tests cover which laps, ids and edits outlive that, the point count kept
 * beside a trace, and a refused import.
 */
#include "storage/import.h"

#include <gmock/gmock.h>

#include "analysis/trace_blob.h"
#include "storage/session_edit.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;

class ImportTest : public StoreTest {
 protected:
  static ImportedLap file_lap(std::string id, int32_t number) {
    ImportedLap imported{{.summary = clean_lap(number, 90000)}};
    imported.lap.summary.lap_id = std::move(id);
    return imported;
  }

  StoreResult<std::string> import_laps(const std::vector<ImportedLap>& laps) {
    return import_session_file(store, {.car_name = "Ferrari 296", .context = monza_race()}, "Ana",
                               "ana:1", laps);
  }

  std::vector<std::string> lap_ids() {
    return texts("SELECT lap_id FROM stored_laps ORDER BY lap");
  }
};

TEST_F(ImportTest, ImportingAgainSynchronisesTheLapsAndKeepsEdits) {
  // Laps without an id are named by their place in the file, counted from zero.
  const std::string id = must(import_laps({file_lap("", 1), file_lap("", 2)}));
  EXPECT_THAT(lap_ids(), ElementsAre("import:0", "import:1"));
  must(update_session_meta(store, id, {.title = "Mine", .car_name = "Renamed"}));
  run("INSERT INTO saved_reference_laps SELECT lap_id, 'n', 0, session_id, lap_id FROM "
      "stored_laps");

  // Lap 1 has left the file, so it goes, and the reference saved from it too. Lap 2 keeps import:1
  // though it now stands first; lap 3 stands second, where import:1 is taken, and becomes
  // import:1:1.
  EXPECT_EQ(must(import_laps({file_lap("", 2), file_lap("", 3), file_lap("own", 4)})), id);
  EXPECT_THAT(lap_ids(), ElementsAre("import:1", "import:1:1", "own"));
  EXPECT_THAT(texts("SELECT id FROM saved_reference_laps"), ElementsAre("import:1"));
  const auto sessions = listed_sessions(store);
  ASSERT_EQ(sessions.size(), 1U);
  EXPECT_EQ(sessions[0].title, "Mine");
  EXPECT_EQ(sessions[0].car_name, "Renamed");
  EXPECT_EQ(sessions[0].driver, "Ana");
  EXPECT_EQ(sessions[0].status, "closed");
}

// Whatever the file's traces hold, the count beside each stored trace is the one it decodes to.
TEST_F(ImportTest, KeepsBesideEachTraceTheCountOfItsPoints) {
  ImportedLap dense = file_lap("dense", 1);
  dense.lap.trace = analysis::encode_trace_blob(steady_trace(90000, 1801));
  ImportedLap damaged = file_lap("damaged", 2);
  damaged.lap.trace = Bytes{0x00, 0xff};
  // A trace that does not decode counts as 0, while a lap without one has NULL, shown here as
  // none.
  const auto counts = [&] {
    return texts(
        "SELECT COALESCE(CAST(trace_points AS TEXT), 'none') FROM stored_laps ORDER BY lap");
  };
  must(import_laps({dense, damaged, file_lap("none", 3)}));
  EXPECT_THAT(counts(), ElementsAre("1801", "0", "none"));

  dense.lap.trace.reset();
  must(import_laps({dense}));
  EXPECT_THAT(counts(), ElementsAre("none"));
}

TEST_F(ImportTest, ARepeatedLapIdChangesNothing) {
  must(import_laps({file_lap("a", 1)}));
  // A successful import would have dropped lap a, which this file lacks, so its presence shows
  // that the refused one removed nothing.
  EXPECT_EQ(error_of(import_laps({file_lap("b", 2), file_lap("b", 3)})), repeated_lap_id);
  EXPECT_THAT(lap_ids(), ElementsAre("a"));
}

}  // namespace
}  // namespace corvane::storage
