/*
 * Runs whole exports over a temporary data folder and reads the resulting archives back through
 * open_archive, the check that an export applies to its own result. The fixture keeps the output
 * in a second temporary folder, so tests can list it and see that no temporary file stays behind.
 * Refusals are compared by their exact message, which also shows the step that stopped the export.
 * The last two tests cover the file copying helpers on their own, without the fixture.
 */
#include "backup/archive/export.h"

#include <cstdlib>

#include <gmock/gmock.h>
#include <unistd.h>

#include "backup/archive/entry_readers.h"
#include "backup/archive/temp_files.h"
#include "backup/archive/validation.h"
#include "backup/testing/sample_archive.h"
#include "storage/backup_rows.h"
#include "storage/testing/store_fixture.h"

namespace corvane::backup {
namespace {

using namespace corvane::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ExportTest : public StoreTest {
 protected:
  // `name` is relative to the data folder and may climb out of it with "..", which the link test
  // uses.
  void put(const std::string& name, std::string_view content) {
    must(create_folder((folder / name).parent_path()));
    must(write_file(folder / name, content));
  }

  // Mixes files that belong in a backup with three that must stay out: a version without metadata,
  // a settings copy numbered 6 and a text file among the tracks. The three sessions cover a
  // recording inside the data folder, one outside it and none at all.
  void put_profile() {
    put("settings.json", R"({"units":"metric"})");
    put("training.json", R"({"version":1,"goals":[]})");
    put("dashboard.json", R"({"widgets":[]})");
    put("dashboard.bak1", R"({"widgets":[1]})");
    put("dashboard-f1.json", "{}");
    put("versions/17.json", "{}");
    put("versions/17.meta", R"({"id":"17","at":17,"label":"","bytes":2})");
    put("versions/18.json", "{} without its metadata");
    put("recordings/2025/a.gt7rec", "recording bytes");
    put("settings.bak6", "never listed");
    put("tracks/notes.txt", "ignored");
    add_session("inside");
    add_session("outside", 2000);
    add_session("none", 3000);
    run(fmt::format("UPDATE sessions SET recording_path = '{}' WHERE id = 'inside';"
                    "UPDATE sessions SET recording_path = '/elsewhere/b.gt7rec' "
                    "WHERE id = 'outside'",
                    (folder / "recordings/2025/a.gt7rec").string())
            .c_str());
  }

  // The archived database's recording paths, by session.
  std::vector<std::string> archived_recording_paths(ValidatedArchive& archive) {
    // The cap of 1 GiB lies above the 512 MiB that an export allows a database, so it does not get
    // in the way here.
    const Bytes db = must(read_entry(archive.zip, *archive.zip.find("gt7.db"), 1U << 30));
    const Path copy = out_ / "copy.db";
    // SQLite opens a file by its path, so the extracted bytes go to disk first.
    must(write_file(copy, as_text(db)));
    auto connection = must(storage::open_backup_read_only(copy));
    return must(connection.values<std::string>(
        "SELECT id || '=' || IFNULL(recording_path, 'NULL') FROM sessions ORDER BY id"));
  }

  // Must stay the first of these members: they are initialized in the order of declaration, and
  // the two paths below are built from it.
  TempFolder elsewhere_;
  Path out_ = elsewhere_.path();
  // The "new" folder does not exist yet, so a successful export also shows that it creates the
  // destination's folder.
  Path destination_ = out_ / "new" / "archive.gt7backup";
};

TEST_F(ExportTest, WritesAProfileThatValidatesWithItsRecordings) {
  put_profile();
  const BackupSummary summary = must(export_archive(folder.path(), destination_, true));
  EXPECT_THAT(summary.warnings, ElementsAre("Settings can contain local connection addresses."));
  std::vector<std::string> names;
  for (const BackupEntry& entry : summary.manifest.files) {
    names.push_back(entry.path);
  }
  // The order is by byte value: '-' comes before '.', so "dashboard-f1.json" precedes
  // "dashboard.bak1".
  EXPECT_THAT(names, ElementsAre("dashboard-f1.json", "dashboard.bak1", "dashboard.json", "gt7.db",
                                 "recordings/2025/a.gt7rec", "settings.json", "training.json",
                                 "versions/17.json", "versions/17.meta"));
  const BackupCounts& counts = summary.manifest.counts;
  EXPECT_EQ(counts.sessions, 3U);
  EXPECT_EQ(counts.recordings, 1U);
  // dashboard.json and dashboard-f1.json count; the .bak1 copy is archived but not counted.
  EXPECT_EQ(counts.dashboards, 2U);
  EXPECT_EQ(counts.versions, 1U);
  EXPECT_TRUE(counts.settings);

  ValidatedArchive archive = must(open_archive(destination_));
  EXPECT_EQ(archive.manifest, summary.manifest);
  EXPECT_EQ(archive.zip.entries().front().name, "manifest.json");
  // "outside" loses its path although recordings were asked for, because its file is not in the
  // archive.
  EXPECT_THAT(archived_recording_paths(archive),
              ElementsAre("inside=recordings/2025/a.gt7rec", "none=NULL", "outside=NULL"));
  // Nothing but the archive may remain beside it, so the temporary file is gone.
  EXPECT_THAT(list_folder(destination_.parent_path()), ElementsAre(destination_));
  // A second opinion from another ZIP reader, taken only on machines that have it.
  if (is_file("/usr/bin/unzip")) {
    EXPECT_EQ(std::system(("unzip -tqq '" + destination_.string() + "'").c_str()), 0);
  }
}

TEST_F(ExportTest, LeavesRecordingsOutUnlessAsked) {
  put_profile();
  const BackupSummary summary = must(export_archive(folder.path(), destination_, false));
  EXPECT_EQ(summary.manifest.counts.recordings, 0U);
  ValidatedArchive archive = must(open_archive(destination_));
  EXPECT_EQ(archive.zip.find("recordings/2025/a.gt7rec"), std::nullopt);
  // With no recordings archived, even the session whose file exists must not point at it.
  EXPECT_THAT(archived_recording_paths(archive),
              ElementsAre("inside=NULL", "none=NULL", "outside=NULL"));
}

TEST_F(ExportTest, SkipsLinksAndRefusesNamesARestoreWouldRefuse) {
  put("real.json", "{}");
  // The link's target is sound JSON, so settings.json is missing from the archive for being a link
  // and not for its content.
  ASSERT_EQ(::symlink((folder / "real.json").c_str(), (folder / "settings.json").c_str()), 0);
  must(create_folder(out_ / "linked"));
  ASSERT_EQ(::symlink((out_ / "linked").c_str(), (folder / "tracks").c_str()), 0);
  // Reaches the linked folder by way of the data folder's parent, which relies on both temporary
  // folders having the same parent. The file is then visible as tracks/evil.json through the link.
  put("../" + elsewhere_.path().filename().string() + "/linked/evil.json", "{}");
  const BackupSummary summary = must(export_archive(folder.path(), destination_, true));
  ASSERT_EQ(summary.manifest.files.size(), 1U);
  EXPECT_EQ(summary.manifest.files[0].path, "gt7.db");

  // The space breaks the rule for track names. Such a name fails the export instead of being
  // skipped, unlike a damaged document.
  put("tracks-f1/My Track.json", "{}");
  const Path refused = out_ / "refused.gt7backup";
  EXPECT_EQ(error_of(export_archive(folder.path(), refused, false)),
            "archive path is not an allowlisted app-data name: tracks-f1/My Track.json");
  EXPECT_FALSE(path_exists(refused));
  must(remove_file(folder / "tracks-f1/My Track.json"));
  // Neither the archive nor a temporary file of the refused export may be left here.
  EXPECT_THAT(list_folder(out_), ElementsAre(out_ / "linked", out_ / "new"));

  // A lap that the store keeps under another number than its own record says.
  add_session("s");
  add_lap("s", clean_lap(1, 90000));
  run("UPDATE stored_laps SET lap = 4");
  // The message lacks the prefix that export_archive gives to snapshot failures, so it comes from
  // a later check and not from making the copy.
  EXPECT_EQ(error_of(export_archive(folder.path(), out_ / "laps.gt7backup", false)),
            "stored lap payload identity does not match its database key: lap1");
  EXPECT_FALSE(path_exists(out_ / "laps.gt7backup"));
}

// One damaged file must not cost the driver every backup: it stays out, is named, and what is
// saved is still an archive that a restore accepts.
TEST_F(ExportTest, LeavesDamagedDocumentsOutAndNamesThem) {
  const struct {
    std::string name;
    std::string content;
    std::vector<std::string> left_out;
  } damaged[] = {
      {"dashboard.json", "{", {"dashboard.json"}},
      {"dashboard-f1.bak2", "[1,", {"dashboard-f1.bak2"}},
      {"settings.json", "", {"settings.json"}},
      {"training.json", R"({"version":1,"goals":{}})", {"training.json"}},
      {"tracks-ac/spa.json", "{}", {"tracks-ac/spa.json"}},
      {"track-packs/f1.json.gz", "\x1f\x8b not gzip", {"track-packs/f1.json.gz"}},
      // A version is archived with its metadata or not at all.
      {"versions-f1/3.meta", R"({"id":"3"})", {"versions-f1/3.json", "versions-f1/3.meta"}},
      {"versions/5.json", "{", {"versions/5.json", "versions/5.meta"}},
      // Larger than a restore accepts, though it reads.
      {"training.json",
       R"({"version":1,"goals":[]})" + std::string(1 << 20, ' '),
       {"training.json"}},
      {"dashboard.json", "{}" + std::string(32 << 20, ' '), {"dashboard.json"}},
  };
  // A sound document that every case must still find in its archive.
  put("dashboard-ams2.json", R"({"kept":true})");
  // The intact halves of the two version cases; each has to leave the archive together with its
  // damaged partner.
  put("versions-f1/3.json", "{}");
  put("versions/5.meta", R"({"id":"5","at":5,"label":"","bytes":1})");
  for (const auto& c : damaged) {
    SCOPED_TRACE(c.name);
    // A missing file reads as empty text here, so an empty `earlier` means that the file is
    // removed again at the end of the round. Each case thus starts from the same folder.
    const std::string earlier = read_file(folder / c.name).value_or("");
    put(c.name, c.content);
    // The pointer difference is the case's index, giving "0.gt7backup", "1.gt7backup" and so on.
    // Separate names are needed because an export refuses a destination that exists.
    const Path destination = out_ / fmt::format("{}.gt7backup", &c - damaged);
    const BackupSummary summary = must(export_archive(folder.path(), destination, false));
    EXPECT_EQ(summary.left_out, c.left_out);
    ValidatedArchive archive = must(open_archive(destination));
    for (const std::string& name : c.left_out) {
      EXPECT_EQ(archive.zip.find(name), std::nullopt) << name;
    }
    EXPECT_NE(archive.zip.find("dashboard-ams2.json"), std::nullopt);
    EXPECT_EQ(must(read_file(folder / c.name)), c.content) << "left as it was";
    put(c.name, earlier);
    if (earlier.empty()) {
      must(remove_file(folder / c.name));
    }
  }
}

TEST_F(ExportTest, RefusesDuplicatesAJournalAndATakenDestination) {
  // The two names must be able to exist side by side, so this needs a file system that tells upper
  // from lower case.
  put("tracks-f1/A.json", "{}");
  put("tracks-f1/a.json", "{}");
  EXPECT_EQ(error_of(export_archive(folder.path(), destination_, false)),
            "duplicate case-insensitive app data path: tracks-f1/a.json");
  must(remove_folder(folder / "tracks-f1"));

  put("gt7.pending.json", "[]");
  EXPECT_EQ(error_of(export_archive(folder.path(), destination_, false)),
            "session writer has a pending journal; retry after saving completes");
  // The journal is checked before anything is created, so even the destination's folder must be
  // missing.
  EXPECT_FALSE(path_exists(destination_.parent_path()));
  must(remove_file(folder / "gt7.pending.json"));

  must(create_folder(destination_.parent_path()));
  must(write_file(destination_, "earlier backup"));
  // This refusal comes after the temporary archive has been written, so the checks below also
  // cover its removal.
  EXPECT_EQ(error_of(export_archive(folder.path(), destination_, false)),
            "backup destination already exists");
  EXPECT_EQ(must(read_file(destination_)), "earlier backup");
  EXPECT_THAT(list_folder(destination_.parent_path()), ElementsAre(destination_));
}

TEST(CopyToDestinationTest, ReplacesTheFileWholeOrNotAtAll) {
  TempFolder folder;
  const Path destination = folder / "backup.gt7backup";
  must(write_file(destination, "earlier"));
  // The copy fails for want of a source, and the earlier content must survive that.
  EXPECT_FALSE(copy_to_destination(folder / "missing", destination));
  EXPECT_EQ(must(read_file(destination)), "earlier");
  must(write_file(folder / "staged", "newer"));
  must(copy_to_destination(folder / "staged", destination));
  EXPECT_EQ(must(read_file(destination)), "newer");
  EXPECT_THAT(list_folder(folder.path()), ElementsAre(destination, folder / "staged"));
}

// The kernel copies between two plain files; a destination opened for appending makes it refuse,
// and the bytes then go through the buffer.
TEST(CopyLimitedTest, CopiesToTheEndOrToTheLimitEitherWay) {
  TempFolder folder;
  const std::string content = testing::random_text(100'000, 4);
  must(write_file(folder / "source", content));
  const struct {
    bool appending;
    uint64_t max_bytes;
    size_t copied;
  } cases[] = {
      {false, 200'000, content.size()},
      {false, 20'001, 20'001},
      {true, 200'000, content.size()},
      {true, 20'001, 20'001},
  };
  for (const auto& c : cases) {
    const Path copy = folder / "copy";
    // Without this, an appending case would add to the bytes of the case before it.
    std::ignore = remove_file(copy);
    File source = must(File::open(folder / "source"));
    File destination = must(c.appending ? File::append(copy) : File::create_new(copy));
    // Reaching the limit is no error: the call reports how much it copied, 20,001 of 100,000 bytes
    // in the short cases.
    EXPECT_EQ(must(copy_limited(source, destination, c.max_bytes)), c.copied) << c.appending;
    EXPECT_EQ(must(read_file(copy)), content.substr(0, c.copied)) << c.appending;
  }
}

}  // namespace
}  // namespace corvane::backup
