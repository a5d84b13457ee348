/*
 * Runs restore_archive end to end on real folders and stores. The fixture builds a profile in one
 * folder, exports it to an archive in a second and restores that into a third, then the tests read
 * back files, rows and the report. They cover an empty target and a repeated restore, local files
 * that an option replaces, damaged local documents, a merge that fails, and a manifest id in an
 * unusual spelling. A test that needs local data puts it in the target before the restore.
 */
#include "backup/restore/restore.h"

#include <gmock/gmock.h>

#include "backup/archive/entry_readers.h"
#include "backup/archive/export.h"
#include "backup/archive/validation.h"
#include "backup/archive/zip_writer.h"
#include "backup/testing/sample_archive.h"
#include "base/text.h"
#include "storage/testing/store_fixture.h"
#include "training/document.h"

namespace corvane::backup {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;
using ::testing::StartsWith;

// `folder` holds the driver's profile; `target_` is the folder restored into.
class RestoreTest : public StoreTest {
 protected:
  // The parent folders are made first, so a nested name such as "versions/17.json" works in an
  // empty folder.
  void put(const Path& root, const std::string& name, std::string_view content) {
    must(create_folder((root / name).parent_path()));
    must(write_file(root / name, content));
  }

  // Only session "s" gets laps and a recording; "t" has neither, so a restored row without a
  // recording path can be checked as well.
  BackupManifest export_profile() {
    add_session("s", 1000);
    add_lap("s", clean_lap(1, 90000));
    add_lap("s", clean_lap(2, 91000));
    add_session("t", 2000);
    put(folder.path(), "recordings/2025/race.gt7rec", "recording bytes");
    // The path is stored with the exporting folder in front, so a restore that copied the row
    // unchanged would point back into that folder.
    run(fmt::format("UPDATE sessions SET recording_path = '{}' WHERE id = 's'",
                    (folder / "recordings/2025/race.gt7rec").string())
            .c_str());
    put(folder.path(), "settings.json", R"({"units":"metric"})");
    put(folder.path(), "dashboard.json", R"({"v":"backed up"})");
    put(folder.path(), "versions/17.json", "{}");
    put(folder.path(), "versions/17.meta", R"({"id":"17","at":17,"label":"","bytes":2})");
    testing::save_goal_on_lap_one(folder.path());
    return must(export_archive(folder.path(), archive_, true)).manifest;
  }

  // The store is local to the call, so this connection is gone before a test goes on to the next
  // restore.
  std::vector<std::string> target_texts(std::string_view sql) {
    storage::Store target = must(storage::open_in_data_dir(target_.path()));
    return must(target.values<std::string>(sql));
  }

  // `archive_` is initialised from `elsewhere_` and must stay declared after it. The archive lies
  // outside both the exported and the restored folder, so it is never part of either.
  TempFolder elsewhere_;
  TempFolder target_;
  Path archive_ = elsewhere_ / "profile.gt7backup";
};

TEST_F(RestoreTest, RestoresAProfileIntoAnEmptyFolderAndAddsNothingTheSecondTime) {
  const BackupManifest manifest = export_profile();
  const RestoreReport first = must(restore_archive(target_.path(), archive_, {}));
  EXPECT_EQ(first.sessions_added, 2U);
  EXPECT_EQ(first.laps_added, 2U);
  // The version pair counts as two files: 1 + 1 + 2 + 1 + 1 = 6.
  EXPECT_EQ(first.files_added, 6U) << "settings, dashboard, version pair, recording, training";
  EXPECT_THAT(first.warnings, ElementsAre("Settings can contain local connection addresses."));

  // The leading "recordings" gives way to "recordings/imported/<id>", while the rest of the path,
  // "2025/race.gt7rec", is kept.
  const Path recording = target_ / "recordings/imported" / manifest.id / "2025/race.gt7rec";
  EXPECT_EQ(must(read_file(recording)), "recording bytes");
  // In SQL, joining text with NULL gives NULL, so without IFNULL the row of "t" would lose its id
  // too. ORDER BY fixes the order that ElementsAre compares.
  EXPECT_THAT(target_texts("SELECT id || '=' || IFNULL(recording_path, 'NULL') FROM sessions "
                           "ORDER BY id"),
              ElementsAre("s=" + recording.string(), "t=NULL"));
  EXPECT_EQ(must(read_file(target_ / "dashboard.json")), R"({"v":"backed up"})");
  const auto goals = must(training::load_training(target_.path())).goals;
  ASSERT_EQ(goals.size(), 1U);
  // The target held no session "s", so the session keeps its id and the goal still points at it.
  EXPECT_EQ(goals[0].source.session_id, "s");

  const RestoreReport second = must(restore_archive(target_.path(), archive_, {}));
  EXPECT_EQ(second.sessions_added + second.laps_added + second.files_added, 0U);
  EXPECT_THAT(second.warnings, ::testing::Contains("Kept local configuration file settings.json."));
  EXPECT_THAT(second.warnings, ::testing::Contains("Kept the local asset at versions/17.json."));
  EXPECT_FALSE(path_exists(target_ / "backups")) << "no option, no safety archive";
}

TEST_F(RestoreTest, KeepsASafetyArchiveBeforeReplacingADashboard) {
  export_profile();
  // The local and the backed-up content differ, so each later read shows which of the two it
  // found.
  put(target_.path(), "dashboard.json", R"({"v":"local"})");
  const RestoreReport report =
      must(restore_archive(target_.path(), archive_, {.dashboards = true}));
  EXPECT_EQ(must(read_file(target_ / "dashboard.json")), R"({"v":"backed up"})");
  const std::vector<Path> safety = list_folder(target_ / "backups");
  // Exactly one entry also shows that no folder for damaged documents was made, as the local
  // dashboard could be archived.
  ASSERT_EQ(safety.size(), 1U);
  EXPECT_THAT(safety[0].filename().string(), StartsWith("pre-restore-"));
  EXPECT_THAT(report.warnings,
              ::testing::Contains("Created a local safety backup before replacing settings: " +
                                  safety[0].string() + "."));

  // The safety archive is itself restored, into an empty folder where no option is needed, to show
  // that the replaced dashboard can be had back.
  TempFolder again;
  must(restore_archive(again.path(), safety[0], {}));
  EXPECT_EQ(must(read_file(again / "dashboard.json")), R"({"v":"local"})");
}

// The damaged dashboard is what the driver restores to mend; the safety archive cannot hold it, so
// its bytes stay beside the archive.
TEST_F(RestoreTest, ReplacesADamagedDashboardAndKeepsItsBytesBesideTheSafetyArchive) {
  export_profile();
  // Larger than any document may be, and than the restore would read whole.
  const std::string damaged = "{" + std::string(32 << 20, ' ');
  // The content is one brace and 32 MiB of spaces, 33,554,433 bytes in all. The brace is never
  // closed, so it would not parse at any size limit.
  put(target_.path(), "dashboard.json", damaged);
  // A sound older copy beside the damaged one shows that only the damaged document is left out of
  // the safety archive.
  put(target_.path(), "dashboard.bak1", R"({"v":"older"})");
  const RestoreReport report =
      must(restore_archive(target_.path(), archive_, {.dashboards = true}));
  EXPECT_EQ(must(read_file(target_ / "dashboard.json")), R"({"v":"backed up"})");

  const std::vector<Path> safety = list_folder(target_ / "backups");
  // The archive and the folder share a stem. In name order the folder comes first, because "-"
  // sorts before the "." of the extension, and the indices below count on that.
  ASSERT_EQ(safety.size(), 2U);
  const Path archive = safety[1];
  const Path kept = safety[0] / "dashboard.json";
  EXPECT_EQ(safety[0].string(), with_extension(archive, "").string() + "-damaged");
  // The read limit is the content's own size, so that all of it comes back for the comparison.
  EXPECT_EQ(must(read_file(kept, damaged.size())), damaged);
  EXPECT_THAT(report.warnings,
              ::testing::Contains("Left the damaged document dashboard.json out of the safety "
                                  "backup and kept it at " +
                                  kept.string() + "."));

  TempFolder again;
  must(restore_archive(again.path(), archive, {}));
  EXPECT_FALSE(path_exists(again / "dashboard.json"));
  EXPECT_EQ(must(read_file(again / "dashboard.bak1")), R"({"v":"older"})");
}

// A restore is how the driver mends damaged goals: the backup's take their place, and the damaged
// bytes stay beside the safety archive, which cannot hold them.
TEST_F(RestoreTest, ReplacesDamagedTrainingGoalsAndKeepsTheirBytesBesideTheSafetyArchive) {
  export_profile();
  // Four kinds of damage: JSON that is cut off, a version other than 1, bytes that are not UTF-8,
  // and a well-formed document whose trailing spaces bring it to 1,048,600 bytes, 24 more than 1
  // MiB.
  const std::string damaged[] = {"{", R"({"version":2,"goals":[]})", "\xff\xfe",
                                 R"({"version":1,"goals":[]})" + std::string(1 << 20, ' ')};
  for (const std::string& local : damaged) {
    // Only the first 30 characters go into the trace, or the last case would print a mebibyte of
    // spaces.
    SCOPED_TRACE(local.substr(0, 30));
    // Each case has its own target, so "backups" holds the entries of that case alone.
    TempFolder target;
    put(target.path(), "training.json", local);
    // No option is set: damaged goals are replaced all the same, and the safety archive is written
    // for them too.
    const RestoreReport report = must(restore_archive(target.path(), archive_, {}));

    const auto goals = must(training::load_training(target.path())).goals;
    ASSERT_EQ(goals.size(), 1U);
    EXPECT_EQ(goals[0].id, "g");
    const std::vector<Path> safety = list_folder(target / "backups");
    ASSERT_EQ(safety.size(), 2U);
    const Path kept = safety[0] / "training.json";
    EXPECT_EQ(must(read_file(kept)), local);
    EXPECT_THAT(report.warnings,
                ::testing::Contains("Left the damaged document training.json out of the safety "
                                    "backup and kept it at " +
                                    kept.string() + "."));
    // "retry" is part of the text of merge_warning, so its absence shows that the goals went in
    // during this restore.
    for (const std::string& warning : report.warnings) {
      EXPECT_THAT(warning, ::testing::Not(::testing::HasSubstr("retry"))) << warning;
    }
  }
}

TEST_F(RestoreTest, TakesBackEveryAddedFileWhenTheMergeFails) {
  export_profile();
  {
    // Both ids that the backup's session could get are taken: "s" by a session with another start
    // time, and "backup:<id>:s", the id derived from the manifest. The merge has no id left and
    // must fail. The block closes this store before the restore begins.
    storage::Store target = must(storage::open_in_data_dir(target_.path()));
    const std::string sql =
        "INSERT INTO sessions (id, started_ms, car_name, track_name, source) VALUES "
        "('s', 5, 'x', 'y', 'live'), ('backup:" +
        must(open_archive(archive_)).manifest.id + ":s', 6, 'x', 'y', 'live')";
    must(target.execute_batch(sql.c_str()));
  }
  // With the option set, this file makes the restore stage a replacement, so the failure has to
  // clear a staged file as well as the newly added ones.
  put(target_.path(), "dashboard.json", R"({"v":"local"})");
  EXPECT_THAT(error_of(restore_archive(target_.path(), archive_, {.dashboards = true})),
              StartsWith("database merge rolled back: deterministic backup session ID is already "
                         "used: "));
  EXPECT_FALSE(path_exists(target_ / "settings.json"));
  const std::string id = must(open_archive(archive_)).manifest.id;
  EXPECT_FALSE(path_exists(target_ / "recordings/imported" / id / "2025/race.gt7rec"))
      << "folders made on the way may stay, the files may not";
  EXPECT_EQ(must(read_file(target_ / "dashboard.json")), R"({"v":"local"})");
  // The prefix also matches the record ".restore-unfinished.json", so the loop covers that as well
  // as the staging files.
  for (const Path& left : list_folder(target_.path())) {
    EXPECT_FALSE(left.filename().string().starts_with(".restore-")) << left;
  }
}

// An id in braces and capitals is valid, but only its lower-case hyphenated form names a folder
// whose recordings a later export can carry.
TEST_F(RestoreTest, NamesTheRecordingFolderByTheIdsPlainForm) {
  export_profile();
  // The archive is written anew with every entry copied and only the manifest's id changed, so the
  // sizes and digests in the manifest still fit the contents.
  ValidatedArchive original = must(open_archive(archive_));
  BackupManifest manifest = original.manifest;
  const std::string plain = manifest.id;
  // An id "ab12" would become "{AB12}" here; `plain` keeps the form that the folder is expected to
  // have.
  manifest.id = "{" + to_upper(plain) + "}";
  const Path rewritten = elsewhere_ / "braced.gt7backup";
  ZipWriter writer(must(File::create(rewritten)), deflate_level);
  must(writer.add_bytes(manifest_name, as_bytes(manifest.serialize())));
  for (const BackupEntry& entry : manifest.files) {
    const Bytes content = must(read_entry(original.zip, *original.zip.find(entry.path), 1U << 30));
    must(writer.add_bytes(entry.path, content));
  }
  must(writer.finish());

  must(restore_archive(target_.path(), rewritten, {}));
  EXPECT_TRUE(is_file(target_ / "recordings/imported" / plain / "2025/race.gt7rec"));
  // A local dashboard to replace forces a safety archive, which means exporting the target with
  // its imported recording. The restore would fail here if the folder's name were one that an
  // export cannot carry.
  put(target_.path(), "dashboard.json", "{}");
  // The safety archive carries the restored recording.
  EXPECT_TRUE(restore_archive(target_.path(), rewritten, {.dashboards = true}));
}

}  // namespace
}  // namespace corvane::backup
