/*
 * Pins down the rules for an archive's names and its manifest, working on text alone. Tables of
 * paths go through the allowlist check, the size limits and the naming of numbered copies, at the
 * limits and one step past them. A sample manifest is written to exact JSON and read back, and
 * altered texts show what the reader tolerates and refuses. The last test covers the backup id,
 * which has one canonical spelling.
 */
#include "backup/archive/format.h"

#include <gtest/gtest.h>

#include "backup/archive/backup_id.h"
#include "base/testing/results.h"

namespace corvane::backup {
namespace {

using testing::error_of;
using testing::must;

constexpr std::string_view not_allowed = "archive path is not an allowlisted app-data name: ";
constexpr std::string_view unsafe = "unsafe archive path: ";

// Unsafe concerns the shape of a path: an empty, "." or ".." component, a slash at either end, a
// backslash, a drive letter, a control character. A well-formed path that matches no rule is
// merely not allowlisted. Hence the bytes C2 85, the control character U+0085, are unsafe, while
// C3 A9, the letter é, is only unknown. The game gt7 takes the folder names without a suffix, so
// "tracks-gt7/monza.json" is refused.
TEST(AllowlistTest, TellsAllowedUnsafeAndUnknownNamesApart) {
  // With ".json" these 120 letters make 125 bytes, the longest name accepted; one more letter
  // makes 126 and is refused.
  const std::string stem120(120, 'a');
  // With ".gt7rec" this makes a component of 248 bytes, refused although the whole path is far
  // below `max_name_bytes`.
  const std::string piece241(241, 'a');
  const struct {
    std::string path;
    std::string_view refusal;  // empty when allowed
  } cases[] = {
      {"gt7.db", ""},
      {"manifest.json", ""},
      {"settings.bak5", ""},
      {"track-packs/gt7.json.gz", ""},
      {"track-packs/world.json.gz", ""},
      {"dashboard-iracing.bak5", ""},
      {"versions-ams2/17.meta", ""},
      {"versions/1.json", ""},
      {"versions/" + std::string(20, '9') + ".json", ""},
      {"tracks/monza-gp_2.json", ""},
      {"tracks/" + stem120 + ".json", ""},
      {"recordings/2025/05/race.gt7rec", ""},
      {"recordings/.gt7rec", ""},
      {"GT7.db", not_allowed},
      {"Manifest.json", not_allowed},
      {"gt7.db-wal", not_allowed},
      {"dashboard-gt7.json", not_allowed},
      {"tracks-gt7/monza.json", not_allowed},
      {"training.bak1", not_allowed},
      {"settings.bak0", not_allowed},
      {"settings.bak6", not_allowed},
      {"settings.bak05", not_allowed},
      {"dashboard.bak6", not_allowed},
      {"tracks/My Track.json", not_allowed},
      {"tracks/sub/monza.json", not_allowed},
      {"tracks/.json", not_allowed},
      {"tracks/" + stem120 + "a.json", not_allowed},
      {"tracks/caf\xC3\xA9.json", not_allowed},
      {"versions/" + std::string(21, '9') + ".json", not_allowed},
      {"versions/12a.json", not_allowed},
      {"versions/.json", not_allowed},
      {"versions/1.txt", not_allowed},
      {"recordings/a b.gt7rec", not_allowed},
      {"recordings/a.GT7REC", not_allowed},
      {"recordings/a.gt7rec.bak", not_allowed},
      {"recordings/" + piece241 + ".gt7rec", not_allowed},
      {"tracks/a//b.json", unsafe},
      {"./gt7.db", unsafe},
      {"tracks/../gt7.db", unsafe},
      {"/gt7.db", unsafe},
      {"tracks/", unsafe},
      {"", unsafe},
      {"tracks/a\nb.json", unsafe},
      {"tracks/a\xC2\x85.json", unsafe},
      {"C:settings.json", unsafe},
      {"tracks\\monza.json", unsafe},
      {"recordings/../../x.gt7rec", unsafe},
  };
  for (const auto& c : cases) {
    const Status result = check_allowlisted_path(c.path);
    if (c.refusal.empty()) {
      EXPECT_TRUE(result) << c.path << ": " << error_of(result);
    } else {
      EXPECT_EQ(error_of(result), std::string(c.refusal) + c.path);
    }
  }
}

// The figures are 1, 32, 2048 and 512 MiB written out, so that a changed constant in the header
// shows here. "manifest.json" has no rule of its own and gets the fallback of 512 MiB, not
// `max_manifest_bytes`.
TEST(AllowlistTest, GivesEachEntryItsSizeLimit) {
  EXPECT_EQ(entry_size_limit("training.json"), 1'048'576U);
  EXPECT_EQ(entry_size_limit("settings.bak3"), 33'554'432U);
  EXPECT_EQ(entry_size_limit("dashboard-f1.json"), 33'554'432U);
  EXPECT_EQ(entry_size_limit("track-packs/world.json.gz"), 33'554'432U);
  EXPECT_EQ(entry_size_limit("recordings/a.gt7rec"), 2'147'483'648U);
  EXPECT_EQ(entry_size_limit("gt7.db"), 536'870'912U);
  EXPECT_EQ(entry_size_limit("manifest.json"), 536'870'912U);
}

// Only an extension of the last component is replaced. "notes" has none, the leading dot of
// ".hidden" starts none, and the dot in "a.b/c" belongs to a folder, so these three get the suffix
// appended.
TEST(AllowlistTest, NamesNumberedCopiesAfterTheExtension) {
  EXPECT_TRUE(is_numbered_bak_name("dashboard-f1.bak2", "dashboard-f1.json", 2));
  EXPECT_FALSE(is_numbered_bak_name("dashboard-f1.json.bak2", "dashboard-f1.json", 2));
  EXPECT_TRUE(is_numbered_bak_name("notes.bak1", "notes", 1));
  EXPECT_TRUE(is_numbered_bak_name(".hidden.bak1", ".hidden", 1));
  EXPECT_TRUE(is_numbered_bak_name("a.b/c.bak3", "a.b/c", 3));
}

// Leaves `format`, `version` and `schema_version` at their defaults; the expected text below
// therefore holds 17 and changes with `newest_schema_version`.
BackupManifest sample_manifest() {
  BackupManifest manifest;
  manifest.id = "6f9619ff-8b86-4d11-b42d-00c04fc964ff";
  manifest.created_ms = 1'700'000'000'000;
  manifest.app_version = "0.7.0";
  manifest.counts.sessions = 3;
  manifest.counts.settings = true;
  manifest.files = {{"settings.json", 2, std::string(64, 'a')}};
  return manifest;
}

TEST(ManifestTest, WritesCompactJsonInDeclarationOrderAndReadsItBack) {
  const BackupManifest manifest = sample_manifest();
  const std::string text = manifest.serialize();
  EXPECT_EQ(text,
            R"({"format":"corvane-backup","version":1,"id":"6f9619ff-8b86-4d11-b42d-00c04fc964ff",)"
            R"("createdMs":1700000000000,"appVersion":"0.7.0","schemaVersion":17,)"
            R"("counts":{"setups":0,"sessions":3,"laps":0,"references":0,"events":0,)"
            R"("recordings":0,"dashboards":0,"tracks":0,"versions":0,"settings":true},)"
            R"("files":[{"path":"settings.json","size":2,"sha256":")" +
                std::string(64, 'a') + R"("}]})");
  EXPECT_EQ(must(BackupManifest::deserialize(text + " \n\t")), manifest);
  // An empty list is still written, as the reader refuses a manifest without "files".
  BackupManifest empty = manifest;
  empty.files.clear();
  EXPECT_NE(empty.serialize().find(R"("files":[])"), std::string::npos);
}

TEST(ManifestTest, ReadsMissingCountsAsZeroAndSkipsUnknownMembers) {
  const std::string base =
      R"("format":"corvane-backup","version":1,"id":"x","createdMs":1,"appVersion":"a",)"
      R"("schemaVersion":9)";
  const BackupManifest without_counts =
      must(BackupManifest::deserialize("{" + base + R"(,"files":[]})"));
  EXPECT_EQ(without_counts.counts, BackupCounts{});
  const BackupManifest some = must(BackupManifest::deserialize(
      "{" + base +
      R"(,"extra":[1,{}],"counts":{"sessions":4,"odd":null},)"
      R"("files":[{"path":"gt7.db","size":1,"sha256":"x","more":true}]})"));
  EXPECT_EQ(some.counts.sessions, 4U);
  EXPECT_FALSE(some.counts.settings);
  EXPECT_EQ(some.files.at(0).path, "gt7.db");

  // In turn: a repeated member, no "files", a second value after the object, a negative size,
  // sizes written with a fraction or an exponent even though the value is whole, a version of
  // 2^32, one more than 32 bits hold, and an array in place of the object.
  const std::string refused[] = {
      "{" + base + R"(,"version":1,"files":[]})",
      "{" + base + "}",
      "{" + base + R"(,"files":[]} {})",
      "{" + base + R"(,"files":[{"path":"gt7.db","size":-1,"sha256":"x"}]})",
      "{" + base + R"(,"files":[{"path":"gt7.db","size":1.0,"sha256":"x"}]})",
      "{" + base + R"(,"files":[{"path":"gt7.db","size":1e3,"sha256":"x"}]})",
      R"({"format":"corvane-backup","version":4294967296,"id":"x","createdMs":1,"appVersion":"a","schemaVersion":9,"files":[]})",
      "[]",
  };
  for (const std::string& text : refused) {
    EXPECT_FALSE(BackupManifest::deserialize(text)) << text;
  }
}

TEST(BackupIdTest, ReadsEveryStandardFormIntoTheLowerCaseHyphenatedOne) {
  const std::string canonical = "6f9619ff-8b86-4d11-b42d-00c04fc964ff";
  for (const std::string_view form :
       {"6f9619ff-8b86-4d11-b42d-00c04fc964ff", "6F9619FF-8B86-4D11-B42D-00C04FC964FF",
        "6f9619ff8b864d11b42d00c04fc964ff", "{6F9619FF-8B86-4D11-B42D-00C04FC964FF}",
        "urn:uuid:6f9619ff-8b86-4d11-b42d-00c04fc964ff"}) {
    EXPECT_EQ(canonical_backup_id(form), canonical) << form;
  }
  // Nothing is repaired: a missing digit, a misplaced hyphen, an unclosed brace or a letter beyond
  // f gives no id, and neither does path text.
  for (const std::string_view bad :
       {"", "6f9619ff-8b86-4d11-b42d-00c04fc964f", "6f9619ff-8b864-d11-b42d-00c04fc964ff",
        "{6f9619ff-8b86-4d11-b42d-00c04fc964ff", "6g9619ff-8b86-4d11-b42d-00c04fc964ff",
        "../../../etc/passwd-00000000000000000"}) {
    EXPECT_EQ(canonical_backup_id(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace corvane::backup
