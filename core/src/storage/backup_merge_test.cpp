#include "storage/backup_merge.h"

#include "storage/setup_library.h"
#include "storage/testing/store_fixture.h"

namespace corvane::storage {
namespace {

using namespace corvane::testing;

constexpr std::string_view backup_id = "6f9619ff-8b86-4d11-b42d-00c04fc964ff";

// `store` is the one that was backed up; `local` is the one the backup is merged into.
class BackupMergeTest : public StoreTest {
 protected:
  Path snapshot() {
    const Path copy = elsewhere_ / "backup.db";
    std::ignore = remove_file(copy);
    must(store.execute("VACUUM INTO ?1", copy.string()));
    return copy;
  }

  Result<BackupMergeSummary> merge(const std::map<std::string, std::string>& recordings = {}) {
    return import_backup_db(local, snapshot(), backup_id, recordings, target_ / "recordings");
  }

  std::vector<std::string> local_texts(std::string_view sql) {
    return must(local.values<std::string>(sql));
  }

  TempFolder elsewhere_;
  TempFolder target_;
  Store local = must(open_in_data_dir(target_.path()));
};

TEST_F(BackupMergeTest, StoresAnotherSessionOfTheSameIdAsideAndAddsNothingTheSecondTime) {
  add_session("s", 2000);
  add_lap("s", clean_lap(1, 90000));
  add_lap("s", clean_lap(2, 91000));
  add_session("t", 3000);
  must(
      local.execute_batch("INSERT INTO sessions (id, started_ms, car_name, track_name, source) "
                          "VALUES ('s', 1000, 'Other', 'Spa', 'live')"));

  const BackupMergeSummary first = must(merge());
  const std::string aside = fmt::format("backup:{}:s", backup_id);
  EXPECT_EQ(first.sessions_added, 2U);
  EXPECT_EQ(first.laps_added, 2U);
  EXPECT_EQ(first.session_ids.at("s"), aside);
  EXPECT_EQ(first.session_ids.at("t"), "t");
  EXPECT_EQ(local_texts("SELECT session_id FROM stored_laps ORDER BY lap"),
            (std::vector<std::string>{aside, aside}));
  EXPECT_EQ(local_texts("SELECT car_name FROM sessions WHERE id = 's'"),
            std::vector<std::string>{"Other"});

  const BackupMergeSummary second = must(merge());
  EXPECT_EQ(second.sessions_added + second.laps_added + second.setups_added, 0U);
  EXPECT_EQ(second.skipped, 4U);
  EXPECT_EQ(second.session_ids.at("s"), aside);
}

TEST_F(BackupMergeTest, RefusesASetupBeyondTheLibraryLimitAndLeavesTheStoreAsItWas) {
  add_session("s");
  for (int i = 0; i < 2; ++i) {
    must(setups::add_setup(store,
                           {"s", fmt::format("backed up {}", i), "", false, {{"Toe", 1.0 + i}}}));
  }
  {
    std::swap(store, local);
    add_session("l");
    for (int i = 0; i < 499; ++i) {
      must(setups::add_setup(store,
                             {"l", fmt::format("local {}", i), "", false, {{"Toe", 10.0 + i}}}));
    }
    std::swap(store, local);
  }
  EXPECT_EQ(error_of(merge()), "setup library limit or identity is invalid");
  EXPECT_EQ(local_texts("SELECT COUNT(*) || '' FROM setup_library"),
            std::vector<std::string>{"499"});
  EXPECT_EQ(local_texts("SELECT id FROM sessions"), std::vector<std::string>{"l"});
}

TEST_F(BackupMergeTest, PointsSessionsAtTheirRestoredRecordingsAndFillsTheirSizes) {
  add_session("r");
  run("UPDATE sessions SET recording_path = 'recordings/a.gt7rec' WHERE id = 'r'");
  const Path restored = target_ / "recordings/imported/x/a.gt7rec";
  must(create_folder(restored.parent_path()));
  must(write_file(restored, "12345"));
  must(merge({{"recordings/a.gt7rec", restored.string()}}));
  EXPECT_EQ(local_texts("SELECT recording_path || ' ' || recording_bytes FROM sessions"),
            std::vector<std::string>{restored.string() + " 5"});
}

}  // namespace
}  // namespace corvane::storage
