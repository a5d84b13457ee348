#include <thread>

#include <gtest/gtest.h>

#include "storage/import.h"
#include "storage/maintenance.h"
#include "storage/race_history.h"
#include "storage/references.h"
#include "storage/session_edit.h"
#include "storage/setup_library.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

using ContentionTest = StoreTest;

// Each of these edits reads before it writes. Unless it took the write lock before reading, it
// fails at once with "database is locked" whenever the live session wrote in between.
TEST_F(ContentionTest, EditsSucceedWhileTheLiveSessionWrites) {
  add_session("past");
  add_lap("past", clean_lap(1, 90000), {steady_samples(30)});
  must(ensure_session_row(store, "live"));

  const std::jthread storage_thread([this](const std::stop_token& stop) {
    Store own = must(open_in_data_dir(folder.path()));
    for (int32_t lap = 1; !stop.stop_requested(); ++lap) {
      EXPECT_TRUE(store_lap(own, "live", clean_lap(lap, 90000), lap));
      EXPECT_TRUE(store_race_update(own, "live", {.observation = {{.observed_at_ms = lap}}}));
    }
  });

  for (int round = 0; round < 30; ++round) {
    const std::vector<ImportedLap> laps{{{.summary = clean_lap(1, 90000)}}};
    must(delete_session(store, must(import_session_file(store, {}, "Ana", "ana:1", laps))));
    must(update_session_meta(store, "past", {.title = "Edited"}));
    must(save_reference(store, "past", "lap1", "Best"));
    const auto setup = must(setups::add_setup(store, {"past", "Wet", "", false, {{"Wing", 3}}}));
    must(setups::update_setup(store, {setup.id, "Dry", ""}));
    must(setups::assign_session_setup(store, "past", setup.id));
  }
}

}  // namespace
}  // namespace corvane::storage
